// Every screen of a game in progress, opened with real touches on a phone, pictured under
// build/screenshots/web/ (the start, tutorial and offline screens come from the other tests).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

async function open(page, tapPath, screen) {
  await s.tapObject(page, tapPath);
  await s.until(page, `${screen} opens`, p => foundry.object(p).active, 5, screen);
  await page.waitForTimeout(400);
}

async function close(page, tapPath, screen) {
  await s.tapObject(page, tapPath);
  await s.until(page, `${screen} closes`, p => !foundry.object(p).active, 5, screen);
}

// The purchase dialog's Cancel, where the engine lays it out (a portrait reference screen).
async function tapCancel(page, phone) {
  const { width, height } = phone.viewport;
  const k = Math.min(width / 1080, height / 1920);
  await page.touchscreen.tap(width / 2 + 220 * k, height / 2 + 130 * k);
}

s.eachPhone(test, 'each screen of a game in progress opens by touch and is pictured', async phone => {
  const { context, page, log } = await s.phonePage(browser, phone);
  const shot = name => s.shot(page, `${phone.name}-${name}.png`);
  try {
    await s.openWithSave(page, server.url, s.gameInProgress);
    await page.waitForTimeout(1500);
    await shot('main');

    await open(page, 'Fabricators/Fabricator 1', 'GUI/#1');
    await shot('fabricator');
    await open(page, 'GUI/#1/#8/#1', 'GUI/#1/#9');
    await shot('research');
    await close(page, 'GUI/#1/#9/#0/#1', 'GUI/#1/#9');
    await close(page, 'GUI/#1/#8/#0', 'GUI/#1');

    await open(page, 'Deliveryman Gate', 'GUI/#2');
    await shot('deliveryman-screen');
    await close(page, 'GUI/#2/#2', 'GUI/#2');

    await open(page, 'GUI/#0/#1', 'GUI/#3');
    await shot('income-boost');
    await s.tapObject(page, 'GUI/#3/#4');
    await page.waitForTimeout(1500);
    await shot('video');
    await s.until(page, 'the clip to end', () => !foundry.state().video, 30); // five game seconds
    await close(page, 'GUI/#3/#1', 'GUI/#3');

    await open(page, 'GUI/#0/#3', 'GUI/#4');
    await shot('shop');
    await s.tapObject(page, 'GUI/#4/#1/#1/#0/#1');
    await page.waitForTimeout(500);
    await shot('purchase');
    await tapCancel(page, phone);
    await page.waitForTimeout(300);
    await s.tapObject(page, 'GUI/#4/#0/#2');
    await page.waitForTimeout(400);
    await shot('shop-brains');
    await close(page, 'GUI/#4/#0/#3', 'GUI/#4');

    await open(page, 'GUI/#0/#4', 'GUI/#5');
    await shot('settings');
    await close(page, 'GUI/#5/#6', 'GUI/#5');
    assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
  } finally {
    await context.close();
  }
});

s.eachPhone(test, 'the rating prompt of a finished tutorial is pictured', async phone => {
  const { context, page } = await s.phonePage(browser, phone);
  try {
    const save = JSON.parse(s.gameInProgress);
    save.keys.MainScene.Main.Undead_Creation_Sc.rated = false;
    await s.openWithSave(page, server.url, JSON.stringify(save));
    await s.until(page, 'the rating prompt', () => foundry.object('GUI/#10').active, 10);
    await page.waitForTimeout(400);
    await s.shot(page, `${phone.name}-rating.png`);
  } finally {
    await context.close();
  }
});

// Every shape the game is played at, pictured; the landscape window letterboxes (nothing of
// the scene outside the game's area) and a button held down on the phone is drawn pressed.
const shapes = [
  { name: '360x640', viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 },
  { name: '390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: '412x915', viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 },
  { name: '768x1024', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 },
  { name: '1280x720', viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, desktop: true },
];

// The screenshot's pixels in the bars beside the area that are not the clear colour.
const barPixelsDrawn = (page, png, area) => page.evaluate(async ([data, a]) => {
  const image = new Image();
  image.src = 'data:image/png;base64,' + data;
  await image.decode();
  const c = document.createElement('canvas');
  c.width = image.width;
  c.height = image.height;
  const g = c.getContext('2d');
  g.drawImage(image, 0, 0);
  const px = g.getImageData(0, 0, c.width, c.height).data;
  let drawn = 0;
  for (let y = 0; y < c.height; ++y)
    for (let x = 0; x < c.width; ++x) {
      if (x >= Math.floor(a.x) - 1 && x <= Math.ceil(a.x + a.w)) continue;
      const i = (y * c.width + x) * 4;
      if (Math.abs(px[i] - 18) + Math.abs(px[i + 1] - 16) + Math.abs(px[i + 2] - 26) > 6) ++drawn;
    }
  return drawn;
}, [png.toString('base64'), area]);

async function holdAndLift(page, objectPath) {
  const r = await page.evaluate(p => foundry.rect(p), objectPath);
  const cdp = await page.context().newCDPSession(page);
  const at = [{ x: r.x, y: r.y }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at });
  await page.waitForTimeout(300);
  const held = await page.evaluate(p => foundry.object(p).held, objectPath);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(300);
  return { held, after: await page.evaluate(p => foundry.object(p).held, objectPath) };
}

test('every screen shape: the main scene pictured, bars kept clear, a held button pressed', async () => {
  for (const shape of shapes) {
    const { context, page, log } = await s.phonePage(browser, shape, shape.desktop ?
      { context: { isMobile: false, hasTouch: false } } : {});
    try {
      await s.openWithSave(page, server.url, s.gameInProgress);
      await page.waitForTimeout(1500);
      const png = await page.screenshot();
      await s.shot(page, `shape-${shape.name}-main.png`);
      if (shape.desktop) {
        const { area } = await page.evaluate(() => foundry.state());
        assert.ok(area.w < 1280 * 0.5 && area.h === 720, `letterboxed: ${JSON.stringify(area)}`);
        assert.strictEqual(await barPixelsDrawn(page, png, area), 0, 'the bars beside the game stay clear');
      }
      if (shape.name === '360x640') {
        const { held, after } = await holdAndLift(page, 'GUI/#0/#4');
        assert.deepStrictEqual({ held, after }, { held: true, after: false }, 'the settings button is held, then let go');
        await s.until(page, 'the settings open on release', () => foundry.object('GUI/#5').active, 5);
      }
      assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
    } finally {
      await context.close();
    }
  }
});
