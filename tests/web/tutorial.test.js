// A new game on a phone: the intro, the main scene, the tutorial played with real touches
// at its pointer up to the first fabricator's release, the income rising, and a reload that
// keeps it all.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

s.eachPhone(test, 'a new game plays its tutorial by touch to the first release, and a reload keeps it', async phone => {
  const { context, page, log } = await s.phonePage(browser, phone);
  try {
    await page.goto(server.url);
    await s.ready(page);
    await s.inScene(page, 'StartScene', 10);
    await page.waitForTimeout(1500);
    await s.shot(page, `${phone.name}-start.png`);
    await s.inScene(page, 'MainScene', 60);
    await page.waitForTimeout(1000);
    await s.shot(page, `${phone.name}-tutorial.png`);

    // Tap the pointer wherever the tutorial shows it, until Fabricator 1 is released.
    let taps = 0;
    const end = Date.now() + 150_000;
    for (;;) {
      const st = await page.evaluate(() => foundry.state().game);
      if (st.fabricator1 >= 1) break;
      assert.ok(Date.now() < end, `no release after ${taps} taps (phase ${st.tutorialPhase})`);
      const r = await page.evaluate(() => foundry.rect('GUI/#7/#0'));
      if (r && r.x >= 0 && r.y >= 0 && r.x < phone.viewport.width && r.y < phone.viewport.height) {
        await page.touchscreen.tap(r.x, r.y);
        ++taps;
        if (taps === 2) await s.shot(page, `${phone.name}-deliveryman.png`);
        await page.waitForTimeout(600);
      } else {
        await page.waitForTimeout(200);
      }
    }
    await s.shot(page, `${phone.name}-released.png`);

    const before = await page.evaluate(() => foundry.state().game.incomeText);
    await s.until(page, 'the income shown rises', b => foundry.state().game.incomeText !== b, 90, before);
    const phase = await page.evaluate(() => foundry.state().game.tutorialPhase);

    await page.reload();
    await s.ready(page);
    await s.inScene(page, 'MainScene', 60);
    const after = await page.evaluate(() => foundry.state().game);
    assert.ok(after.fabricator1 >= 1, 'the released fabricator is kept');
    assert.ok(after.tutorialPhase >= phase - 1, `tutorial phase ${after.tutorialPhase} after ${phase}`);
    assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
  } finally {
    await context.close();
  }
});
