// The page's painters: which one a page takes, the WebGL painter's batching into atlas runs,
// and a lost WebGL context given back.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch({ webgl: true }); });
test.after(async () => { await browser.close(); await server.close(); });

const phone = s.phones[1];
const painterOf = page => page.evaluate(() => foundryPage.stats());

test('the page takes WebGL only on a GPU, and the address forces either painter', async () => {
  // This browser's WebGL is SwiftShader, a CPU rasteriser: left to choose, the page draws on the
  // 2D canvas; on a real GPU it would take WebGL.
  const rows = [
    { query: '&renderer=webgl', renderer: 'webgl' },
    { query: '&renderer=2d', renderer: '2d' },
    { query: '&renderer=', renderer: null }, // (named, so FOUNDRY_RENDERER leaves it be)
  ];
  let software = null;
  for (const row of rows) {
    const { context, page, log } = await s.phonePage(browser, phone);
    try {
      await s.openWithSave(page, server.url, s.gameInProgress, row.query);
      const stats = await painterOf(page);
      if (row.renderer === 'webgl') software = /swiftshader|llvmpipe|software/i.test(stats.rendererName);
      const expected = row.renderer || (software ? '2d' : 'webgl');
      assert.strictEqual(stats.renderer, expected, `${row.query || 'no renderer asked'}: ${stats.rendererName}`);
      await s.until(page, 'frames drawn', () => foundryPage.stats().frame > 30, 30);
      assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
    } finally {
      await context.close();
    }
  }
});

test('the WebGL painter draws 500 walkers from its atlases in a few draw calls', async () => {
  const { context, page, log } = await s.phonePage(browser, phone);
  try {
    await s.openWithSave(page, server.url, s.gameInProgress, '&renderer=webgl');
    await page.evaluate(() => foundry.walkers(500));
    await s.until(page, 'the walkers composed and drawn', () => {
      const p = foundryPage.stats().painter;
      return p.quads > 1000;
    }, 60);
    const { painter } = await painterOf(page);
    // A run breaks only where the next quad is on another texture (the shared atlas, or one of
    // the few rasters larger than half a page) or under another clip.
    assert.ok(painter.drawCalls <= painter.pages + 4, JSON.stringify(painter));
    assert.ok(painter.drawCalls * 50 < painter.quads, JSON.stringify(painter));
    assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
  } finally {
    await context.close();
  }
});

test('a lost WebGL context is rebuilt when the browser gives it back, and the game is drawn again', async () => {
  const { context, page, log } = await s.phonePage(browser, phone);
  const blank = await browser.newPage();
  try {
    await s.openWithSave(page, server.url, s.gameInProgress, '&renderer=webgl');
    await s.until(page, 'frames drawn', () => foundryPage.stats().frame > 60, 30);
    const before = await s.capture(page);

    await page.evaluate(() => { window.loseGl = foundryPage.loseContext(); window.loseGl.loseContext(); });
    await s.until(page, 'the context lost', () => foundryPage.stats().painter.lost, 10);
    const lostAt = await page.evaluate(() => ({ frame: foundryPage.stats().frame, state: foundry.state() }));
    await s.until(page, 'the game running on', f => foundryPage.stats().frame > f + 30, 30, lostAt.frame);
    const whileLost = await s.capture(page);

    await page.evaluate(() => window.loseGl.restoreContext());
    await s.until(page, 'the atlases made again', () => {
      const p = foundryPage.stats().painter;
      return !p.lost && p.rebuilds === 1 && p.quads > 50;
    }, 30);
    await page.waitForTimeout(500);
    const after = await s.capture(page);
    if (process.env.KEEP_SHOTS) for (const [n, b] of Object.entries({ before, whileLost, after })) require('fs').writeFileSync(`/tmp/webgl_${n}.png`, b);

    // The scene moves on meanwhile (its clocks, the walkers): most of it, not all, is as before;
    // while the context is lost the page shows only its background, far from the scene.
    const pixels = phone.viewport.width * phone.viewport.height * phone.deviceScaleFactor ** 2;
    const drawnAgain = await s.comparePictures(blank, before, after);
    const gone = await s.comparePictures(blank, before, whileLost);
    assert.ok(drawnAgain.faults < pixels * 0.02, `after the restore: ${JSON.stringify(drawnAgain)}`);
    assert.ok(gone.faults > pixels * 0.1, `while lost: ${JSON.stringify(gone)}`);
    assert.ok(log.some(l => /context is back/.test(l)), log.join('\n'));
    assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
  } finally {
    await blank.close();
    await context.close();
  }
});

test('the 2D canvas draws the world beneath at 1.3 pixels per CSS pixel, the rest sharp above it', async () => {
  const rows = [
    { shape: s.phones[1], query: '&renderer=2d', world: [536, 1190], top: [1082, 2402] },
    { shape: s.phones[0], query: '&renderer=2d', world: [468, 832], top: [720, 1280] },
    // At 1.3 device pixels per CSS pixel or fewer there is nothing to save: one canvas.
    { shape: { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 }, query: '&renderer=2d', world: null, top: [1280, 720] },
    { shape: s.phones[1], query: '&renderer=webgl', world: null, top: [1082, 2402] },
  ];
  for (const row of rows) {
    const { context, page, log } = await s.phonePage(browser, row.shape);
    try {
      await s.openWithSave(page, server.url, s.gameInProgress, row.query);
      await s.until(page, 'frames drawn', () => foundryPage.stats().frame > 10, 30);
      const sizes = await page.evaluate(() => {
        const size = c => (c ? [c.width, c.height] : null);
        return { world: size(document.getElementById('world')), top: size(document.getElementById('game')) };
      });
      assert.deepStrictEqual(sizes, { world: row.world, top: row.top }, `${row.shape.viewport.width}x${row.shape.viewport.height} ${row.query}`);
      assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
    } finally {
      await context.close();
    }
  }
});
