// Earlier saves in the browser: the ring keeps copies beside the save in the page's store, and
// the settings screen's "Earlier saves" goes back to one of them.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

const slots = ['.backup-10m', '.backup-1h', '.backup-1d', '.backup-1w'];
const stored = async (page, key) => (await s.stored(page))[key] ?? null;

s.eachPhone(test, 'the ring keeps the replaced save, and going back to an earlier save continues it', async phone => {
  const { context, page } = await s.phonePage(browser, phone);
  try {
    await s.openWithSave(page, server.url, s.gameInProgress);
    // The first save: every slot is empty, so each takes the save it replaces.
    assert.ok(await page.evaluate(() => foundry.save()), 'saved');
    for (const slot of slots) assert.strictEqual(await stored(page, s.saveKey + slot), s.gameInProgress, slot);

    // An hour-old game with Fabricator 1 at level 3.
    const older = JSON.parse(s.gameInProgress);
    older.keys.MainScene['Fabricators/Fabricator 1'].Fabricator_Sc.level = 3;
    // Through the page's store, which the game reads from.
    assert.ok(!await page.evaluate(([k, t]) => foundryStorage.set(k, t), [s.saveKey + '.backup-1h', JSON.stringify(older)]), 'written');

    await s.tapObject(page, 'GUI/#0/#4');
    await s.until(page, 'settings', () => foundry.object('GUI/#5').active, 5);
    await s.tapObject(page, 'GUI/#5/#8/#0');
    await s.until(page, 'the list', () => foundry.object('GUI/#5/#8/#1').active, 10);
    const row = (await page.evaluate(() => foundry.object('GUI/#5/#8/#1/#1/#1/#0'))).text;
    assert.match(row, /^1 hour ago: \d{4}-\d\d-\d\d \d\d:\d\d\nincome 5K, 75 skulls$/);
    await page.waitForTimeout(300);
    await s.shot(page, `${phone.name}-earlier-saves.png`);

    await s.tapObject(page, 'GUI/#5/#8/#1/#1/#1');
    await s.until(page, 'the question', () => foundry.object('GUI/#5/#8/#1/#4').active, 10);
    assert.strictEqual((await page.evaluate(() => foundry.state().game)).fabricator1, 12, 'nothing replaced before the answer');
    await s.tapObject(page, 'GUI/#5/#8/#1/#4/#1');
    await s.until(page, 'the earlier game', () => foundry.state().game.fabricator1 === 3, 20);

    // The game that was played is kept beside the save, and listed.
    const kept = Object.keys(await s.stored(page)).filter(n => n.startsWith(s.saveKey + '.before-import-'));
    assert.strictEqual(kept.length, 1);
    const keptGame = JSON.parse(await stored(page, kept[0])).keys.MainScene;
    assert.strictEqual(keptGame['Fabricators/Fabricator 1'].Fabricator_Sc.level, 12);
    const save = JSON.parse(await stored(page, s.saveKey)).keys.MainScene;
    assert.strictEqual(save['Fabricators/Fabricator 1'].Fabricator_Sc.level, 3);
  } finally {
    await context.close();
  }
});
