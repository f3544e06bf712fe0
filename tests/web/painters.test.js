// Both painters draw the same pictures: the main scene and every screen of a game in progress,
// played to the same moment on the 2D canvas and on WebGL, compared pixel by pixel.
//
// The page's clock is held (page.clock), so both games step the same frames of the same
// length from the same seed; each picture is taken once every sprite it uses has loaded,
// by drawing the last frame's list again without stepping the game.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch({ webgl: true }); });
test.after(async () => { await browser.close(); await server.close(); });

const kStart = Date.UTC(2026, 5, 1, 12);
const kFrameMs = 16;

// Where the screens are opened and closed, as screens.test.js does by touch. `shot`: the
// picture taken there; `shown`: the object that is then active (or closed, when `gone`).
const steps = [
  { shot: 'main' },
  { tap: 'Fabricators/Fabricator 1', shown: 'GUI/#1', shot: 'fabricator' },
  { tap: 'GUI/#1/#8/#1', shown: 'GUI/#1/#9', shot: 'research' },
  { show: 'GUI/#1/#9/#3', shot: 'speed-up' },
  { hide: 'GUI/#1/#9/#3' },
  { tap: 'GUI/#1/#9/#0/#1', shown: 'GUI/#1/#9', gone: true },
  { tap: 'GUI/#1/#8/#0', shown: 'GUI/#1', gone: true },
  { tap: 'Deliveryman Gate', shown: 'GUI/#2', shot: 'deliveryman' },
  { tap: 'GUI/#2/#2', shown: 'GUI/#2', gone: true },
  { tap: 'GUI/#0/#1', shown: 'GUI/#3', shot: 'income-boost' },
  { tap: 'GUI/#3/#1', shown: 'GUI/#3', gone: true },
  { tap: 'GUI/#0/#3', shown: 'GUI/#4', shot: 'shop' },
  { tap: 'GUI/#4/#0/#2', shown: 'GUI/#4', shot: 'shop-brains' },
  { tap: 'GUI/#4/#0/#3', shown: 'GUI/#4', gone: true },
  { tap: 'GUI/#0/#4', shown: 'GUI/#5', shot: 'settings' },
  { tap: 'GUI/#5/#5/#4/#0', shown: 'GUI/#14', shot: 'statistics' },
  { tap: 'GUI/#14/#1', shown: 'GUI/#14', gone: true },
  { tap: 'GUI/#5/#8/#0', shown: 'GUI/#5/#8/#1', shot: 'earlier-saves' },
  { tap: 'GUI/#5/#8/#1/#3', shown: 'GUI/#5/#8/#1', gone: true },
  { tap: 'GUI/#5/#6', shown: 'GUI/#5', gone: true, shot: 'main-again' },
  // The screens the game opens on its own, shown as it shows them: each offer, then its
  // second panel in the first one's place.
  ...[['6', 'bat-offer', 'bat-result'], ['8', 'offline-offer', 'offline-result'],
    ['10', 'rating', 'rating-thanks']].flatMap(([n, first, second]) => [
    { show: `GUI/#${n}`, shot: first },
    { hide: `GUI/#${n}/#0` },
    { show: `GUI/#${n}/#1`, shot: second },
    { hide: `GUI/#${n}` },
    { show: `GUI/#${n}/#0`, unseen: true },
    { hide: `GUI/#${n}/#1`, unseen: true },
  ]),
];

// The game's last frame painted again until every sprite it names has loaded, then pictured.
async function still(page) {
  await s.until(page, 'every sprite loaded', () => { foundry.redraw(); return foundryPage.stats().loading === 0; }, 30);
  await page.evaluate(() => { foundry.redraw(); foundry.redraw(); });
  return s.capture(page);
}

async function play(phone, renderer) {
  const { context, page, log } = await s.phonePage(browser, phone);
  const shots = {};
  try {
    await page.clock.install({ time: kStart });
    await page.clock.pauseAt(kStart + 1000);
    await s.openWithSave(page, server.url, s.gameInProgress, `&renderer=${renderer}`);
    assert.strictEqual((await page.evaluate(() => foundryPage.stats())).renderer, renderer);
    await page.clock.runFor(90 * kFrameMs);
    for (const step of steps) {
      if (step.tap) {
        await s.tapObject(page, step.tap);
        await page.clock.runFor(40 * kFrameMs);
        const active = await s.active(page, step.shown);
        assert.strictEqual(active, !step.gone, `${renderer}: after ${step.tap}, ${step.shown}`);
      }
      if (step.show || step.hide) {
        const path = step.show || step.hide;
        assert.ok(await page.evaluate(([p, on]) => foundry.show(p, on), [path, !!step.show]), path);
        await page.clock.runFor(40 * kFrameMs);
        if (!step.unseen) assert.strictEqual(await s.active(page, path), !!step.show, `${renderer}: ${path}`);
      }
      if (step.shot) shots[step.shot] = await still(page);
    }
    assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
    return shots;
  } finally {
    await context.close();
  }
}

// Compared at the resolution the 2D canvas draws the world at (kWorldScale pixels per CSS
// pixel; the display and text are sharper on both). Tolerance: a channel may be off by 48 of 255
// and a pixel may sit one pixel aside (the canvas and the GPU filter a scaled or turned sprite,
// and antialias text and shape edges, each its own way), and one pixel in 200 may differ beyond
// that (those seams); no 3x3 patch may differ: a thing out of place by two pixels or more,
// drawn in the wrong order or colour, or missing leaves one.
const kWorldScale = 1.3;

s.eachPhone(test, 'the main scene and every screen are drawn the same on the 2D canvas and on WebGL', async phone => {
  const [flat, gl] = await Promise.all([play(phone, '2d'), play(phone, 'webgl')]);
  const page = await browser.newPage();
  try {
    const pixels = phone.viewport.width * phone.viewport.height * kWorldScale ** 2;
    const scale = kWorldScale / phone.deviceScaleFactor;
    for (const name of Object.keys(flat)) {
      const d = await s.comparePictures(page, flat[name], gl[name], { scale });
      if (d.faults || d.differing > pixels / 200) {
        s.keepShot(`painters-${phone.name}-${name}-2d.png`, flat[name]);
        s.keepShot(`painters-${phone.name}-${name}-webgl.png`, gl[name]);
      }
      assert.strictEqual(d.faults, 0, `${name}: ${JSON.stringify(d)}`);
      assert.ok(d.differing <= pixels / 200, `${name}: ${JSON.stringify(d)}`);
    }
  } finally {
    await page.close();
  }
});
