// A phone held sideways, where the game's column would be too small to play, is asked to turn
// upright; the game runs on beneath the cover. Upright phones and desktop windows are not asked.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

const landscape = { name: '844x390', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 };
const upright = { name: '390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };
const desktop = { name: '1280x720', viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };

// Whether #turn is shown, what it says and whether it is what a tap at the middle lands on.
const cover = page => page.evaluate(() => {
  const c = document.getElementById('turn');
  const shown = !c.hidden && getComputedStyle(c).display !== 'none';
  const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
  return { shown, text: c.textContent.trim(), onTop: !!top && c.contains(top) };
});

const coverShown = (page, shown) => s.until(page, `the turn cover ${shown ? 'shown' : 'gone'}`,
  v => { const c = document.getElementById('turn'); return !c.hidden === v; }, 10, shown);

const game = page => page.evaluate(() => {
  const st = foundry.state();
  return { scene: st.scene, suspended: st.suspended, income: st.game.income, date: st.game.date };
});

// The game in progress with 10 gold: its income shows in full as it grows.
const smallIncome = (() => {
  const save = JSON.parse(s.gameInProgress);
  save.keys.MainScene.Main.Undead_Creation_Sc.income = { coefficient: 10, magnitude: 0 };
  return JSON.stringify(save);
})();

test('a landscape phone is asked to turn upright, the game runs on beneath, turning removes the cover', async () => {
  const { context, page, log } = await s.phonePage(browser, landscape);
  try {
    await s.openWithSave(page, server.url, smallIncome);
    await s.collectOfflineIncome(page);
    await coverShown(page, true);
    const seen = await cover(page);
    assert.deepStrictEqual(seen, { shown: true, text: 'Turn your phone upright to play', onTop: true });
    await page.waitForTimeout(500);
    await s.shot(page, `turn-${landscape.name}.png`);

    // The first undead reach the road about half a minute in.
    const before = await game(page);
    await s.until(page, 'the income grows beneath the cover', b => {
      const g = foundry.state().game;
      return g.date !== b.date && g.income !== b.income;
    }, 90, before);
    const under = await game(page);
    assert.strictEqual(under.suspended, false);
    assert.strictEqual(under.scene, 'MainScene');
    assert.strictEqual((await cover(page)).shown, true, 'still covered');

    await page.setViewportSize(upright.viewport);
    await coverShown(page, false);
    assert.strictEqual((await cover(page)).shown, false);
    await page.waitForTimeout(500);
    const after = await game(page);
    assert.deepStrictEqual({ scene: after.scene, suspended: after.suspended }, { scene: 'MainScene', suspended: false });
    assert.ok(parseFloat(after.income) >= parseFloat(under.income), `the income earned under the cover is kept: ${under.income} then ${after.income}`);
    assert.ok(!(await s.active(page, 'GUI/#8')), 'no offline income offered: the game was never away');
    await s.shot(page, `turn-${upright.name}.png`);

    await page.setViewportSize(landscape.viewport);
    await coverShown(page, true);
    assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
  } finally {
    await context.close();
  }
});

// A touch screen at 1280x720 too: its column is readable, however wide the window.
for (const shape of [{ ...upright, touch: true }, { ...desktop, touch: false }, { ...desktop, touch: true }]) {
  test(`no turn cover at ${shape.name}${shape.touch ? ' with touch' : ''}`, async () => {
    const { context, page, log } = await s.phonePage(browser, shape, shape.touch ? {} :
      { context: { isMobile: false, hasTouch: false } });
    try {
      await s.openWithSave(page, server.url, s.gameInProgress);
      await page.waitForTimeout(1000);
      assert.strictEqual((await cover(page)).shown, false);
      assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
    } finally {
      await context.close();
    }
  });
}
