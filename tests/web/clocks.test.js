// The page's clock: local dates past January 2038 stay right, and a page in view that got no
// frames for a while (a sleeping phone, a frozen tab) is offered that time once.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

const state = page => page.evaluate(() => foundry.state().game);

// The game in progress, its boost running until the given moment (UTC; the page's zone is UTC).
function gameBoostedUntil(unixMs) {
  const save = JSON.parse(s.gameInProgress);
  save.keys.MainScene.Main.Undead_Creation_Sc.bonusDateTimer = { ticks: '@TICKS@' };
  const ticks = BigInt(unixMs) * 10000n + 621355968000000000n;
  return JSON.stringify(save).replace('"@TICKS@"', ticks.toString());
}

for (const when of [
  { name: 'February 2038', utc: Date.UTC(2038, 1, 1, 12), local: '2038-02-01 17:30' },
  { name: '2040', utc: Date.UTC(2040, 5, 1, 12), local: '2040-06-01 17:30' },
]) {
  s.eachPhone(test, `a device clock at ${when.name} keeps its dates, and a clock set right offers nothing`, async phone => {
    // A zone half an hour off the hour shows the offset is the page's own.
    const { context, page } = await s.phonePage(browser, phone, { context: { timezoneId: 'Asia/Kolkata' } });
    try {
      await page.clock.install({ time: when.utc });
      await s.openWithSave(page, server.url, s.gameInProgress);
      assert.ok((await state(page)).date.startsWith(when.local), (await state(page)).date);

      // Away an hour at that date: an hour's income, not a century's.
      await s.setVisible(page, false);
      assert.ok((await state(page)).offlineDate.startsWith(when.local), (await state(page)).offlineDate);
      await page.clock.fastForward('01:00:00');
      await s.setVisible(page, true);
      await s.until(page, 'the offer of the hour away', () => foundry.state().game.offlineOffers === 1, 10);
      const back = await state(page);
      const seconds = back.offered / back.incomePerSecond;
      assert.ok(seconds > 3500 && seconds < 3800, `offered ${seconds} s of income`);

      // Saved at that date, then the device's clock is set right (years earlier): the clock
      // stands before the save, so nothing is offered.
      await s.setVisible(page, false);
      await page.clock.setSystemTime(Date.UTC(2026, 11, 25, 12));
      await page.reload();
      await s.ready(page);
      await s.inScene(page, 'MainScene', 30);
      await page.waitForTimeout(1000);
      const set = await state(page);
      assert.ok(set.date.startsWith('2026-12-25'), set.date);
      assert.strictEqual(set.offlineOffers, 0, `offered ${set.offered} after the clock was set right`);
      assert.ok(!(await s.active(page, 'GUI/#8')), 'no offline income screen');
    } finally {
      await context.close();
    }
  });
}

for (const hidden of [false, true]) {
  const how = hidden ? ', then is hidden and shown,' : '';
  s.eachPhone(test, `a page in view that gets no frames for two days${how} is offered them once, and its boost ran out`, async phone => {
    const { context, page } = await s.phonePage(browser, phone, { context: { timezoneId: 'UTC' } });
    try {
      const start = Date.UTC(2027, 2, 1, 9);
      await page.clock.install({ time: start });
      await s.openWithSave(page, server.url, gameBoostedUntil(start + 3600 * 1000));
      await s.until(page, 'the boost timer', () => foundry.state().game.boostText === '0:59', 10);
      const before = await state(page);
      assert.strictEqual(before.offlineOffers, 0);

      // The page stays in view, but no frame comes (the laptop sleeps) for two days.
      await page.clock.pauseAt(await page.evaluate(() => Date.now()) + 500);
      const frames = await page.evaluate(() => foundryPage.stats().frame);
      await page.waitForTimeout(300);
      assert.strictEqual(await page.evaluate(() => foundryPage.stats().frame), frames, 'no frames while paused');
      if (hidden) {
        // Two days on the wall clock, no frame fired; then the page is hidden and shown. The
        // break counts from the last frame, not from the moment the page was hidden.
        await page.clock.setSystemTime(await page.evaluate(() => Date.now()) + 48 * 3600 * 1000);
        await s.setVisible(page, false);
        await s.setVisible(page, true);
      } else {
        await page.clock.fastForward('48:00:00');  // fires one frame, two days on
      }
      await page.clock.resume();

      await s.until(page, 'the offer of the two days', () => foundry.state().game.offlineOffers === 1, 10);
      assert.ok(await s.active(page, 'GUI/#8'), 'the offline income screen is up');
      await s.until(page, 'the boost ran out', () => foundry.state().game.boostText === '00:00', 10);
      const back = await state(page);
      assert.ok(back.date.startsWith('2027-03-03 09:0'), back.date);
      // Two days, the hour of boost doubled: not a quarter of a second.
      const seconds = back.offered / back.incomePerSecond;
      assert.ok(seconds > 2 * 86400 && seconds < 2 * 86400 + 2 * 3600, `offered ${seconds} s of income`);
      await page.waitForTimeout(1000);
      assert.strictEqual((await state(page)).offlineOffers, 1, 'offered once');
    } finally {
      await context.close();
    }
  });
}
