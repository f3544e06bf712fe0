// Page life on a phone: a hidden page is saved at once; coming back after time away offers
// the offline income once, and the main loop does not run the time away as one big frame; a
// reload plays what the page saved as it went, even when the database had not taken it yet.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

s.eachPhone(test, 'hiding saves, and time away is offered once without a frame jump', async phone => {
  const { context, page } = await s.phonePage(browser, phone);
  try {
    await page.clock.install();
    await s.openWithSave(page, server.url, s.gameInProgress);
    await page.waitForTimeout(1000);
    const start = await page.evaluate(() => foundry.state());
    assert.strictEqual(start.game.fabricator1, 12, 'the stored game is loaded');

    await s.setVisible(page, false);
    const stored = JSON.parse(await s.storedSave(page));
    const main = stored.keys.MainScene;
    assert.strictEqual(main['Fabricators/Fabricator 1'].Fabricator_Sc.level, 12);
    assert.ok(main.Main.Undead_Creation_Sc.offlineDate, 'the save holds the moment it was hidden');
    assert.notStrictEqual(JSON.stringify(stored), s.gameInProgress, 'written again on hiding');

    await page.evaluate(() => foundry.state()); // forget the steps so far
    // The time away is hours; a frame on a busy machine can take a tenth of a second or more.
    const longFrame = 1;
    await page.clock.fastForward('02:00:00');
    await s.setVisible(page, true);
    await page.waitForTimeout(1500);
    const back = await page.evaluate(() => foundry.state());
    assert.strictEqual(back.game.offlineOffers, start.game.offlineOffers + 1, 'offered once');
    assert.ok(await s.active(page, 'GUI/#8'), 'the offline income screen is up');
    assert.ok(back.longestStep < longFrame, `a frame stepped ${back.longestStep} s`);
    await s.shot(page, `${phone.name}-offline-income.png`);

    // A second round away: again one offer and no long frame.
    await s.setVisible(page, false);
    await page.clock.fastForward('00:10:00');
    await s.setVisible(page, true);
    await page.waitForTimeout(500);
    const again = await page.evaluate(() => foundry.state());
    assert.strictEqual(again.game.offlineOffers, back.game.offlineOffers + 1);
    assert.ok(again.longestStep < longFrame, `a frame stepped ${again.longestStep} s`);
  } finally {
    await context.close();
  }
});

s.eachPhone(test, 'Escape and the back button save and hold the game until a tap, and leave nothing unsaved', async phone => {
  const { context, page } = await s.phonePage(browser, phone);
  try {
    await s.openWithSave(page, server.url, s.gameInProgress);
    await page.touchscreen.tap(5, phone.viewport.height / 2); // a first touch arms the back entry
    for (const press of [() => page.keyboard.press('Escape'), () => page.goBack()]) {
      await s.removeStored(page, s.saveKey);
      await press();
      await s.until(page, 'held after Back', () => foundry.state().suspended, 5);
      assert.ok(await page.locator('#suspended').isVisible());
      assert.strictEqual(new URL(page.url()).origin + '/', server.url, 'still on the game');
      const stored = JSON.parse(await s.storedSave(page));
      assert.strictEqual(stored.keys.MainScene['Fabricators/Fabricator 1'].Fabricator_Sc.level, 12, 'saved');
      const frames = await page.evaluate(() => foundryPage.stats().frame);
      await page.waitForTimeout(300);
      assert.strictEqual(await page.evaluate(() => foundryPage.stats().frame), frames, 'no frames while held');
      await page.touchscreen.tap(5, phone.viewport.height / 2);
      await s.until(page, 'playing again', () => !foundry.state().suspended, 5);
      assert.ok(!(await page.locator('#suspended').isVisible()));
    }
  } finally {
    await context.close();
  }
});

// Another page of the site holds a write transaction on the game's database, so that writes
// queued behind it wait; resolves once it holds it. release() ends it.
async function holdDatabase(context, url) {
  const holder = await context.newPage();
  await holder.goto(url + 'manifest.webmanifest');
  const held = s.inDatabase(holder, db => new Promise(resolve => {
    const tx = db.transaction(['records', 'meta'], 'readwrite');
    const ask = () => {
      tx.objectStore('meta').get('none').onsuccess = () => {
        window.holding = true;
        if (window.letGo) resolve(); else ask();
      };
    };
    ask();
  }));
  held.catch(() => {}); // awaited by release(); a test that fails earlier closes the page
  await s.until(holder, 'the database held', () => window.holding === true, 10);
  return { holder, release: async () => { await holder.evaluate(() => { window.letGo = true; }); await held; } };
}

test('a reload plays what the closing page saved, though its last write had not reached the database', async () => {
  const phone = s.phones[0];
  const { context, page, log } = await s.phonePage(browser, phone);
  try {
    await s.openWithSave(page, server.url, null);
    await s.until(page, 'the tutorial', () => foundry.state().game.tutorialPhase === 0, 30);
    await s.tapObject(page, 'Deliveryman Gate');
    await s.until(page, 'the deliveryman hired', () => foundry.state().game.tutorialPhase === 1, 5);

    // The page saves as it closes; its write waits behind the other page's and does not reach
    // the database before the page is gone.
    const slow = await holdDatabase(context, server.url);
    await page.reload({ waitUntil: 'commit' });
    await s.until(page, 'the reloaded page holding the game', async () => typeof foundryStorage !== 'undefined' &&
      (await navigator.locks.query()).held.some(l => l.name === 'undead-foundry-game'), 30);
    await slow.release();

    await s.ready(page);
    await s.inScene(page, 'MainScene', 30);
    assert.strictEqual((await page.evaluate(() => foundry.state().game)).tutorialPhase, 1, 'the hire is kept');
    const stored = JSON.parse(await s.storedSave(page));
    assert.strictEqual(stored.keys.MainScene['GUI/Tutorial'].Tutorial_Sc.phase, 1, 'and stored');
    assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
  } finally {
    await context.close();
  }
});
