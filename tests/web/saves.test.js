// Saves in the browser's storage: a stored save that cannot be read is kept aside and a game
// starts, with the desktop's log lines; storage that refuses writes is told to the player.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

// The game's notice panel (GUI child 12) and its text.
const notice = page => page.evaluate(() => {
  const panel = foundry.object('GUI/#12/#0'), label = foundry.object('GUI/#12/#0/#0');
  return panel && panel.active ? label.text : null;
});

const broken = [
  { name: 'not JSON', text: '{"format": "undead-foundry-save", "version": 1, "keys": {',
    line: /^warning: save: IndexedDB undead-foundry\/save\.json is unsound \(the file is not valid JSON.*\); kept aside as IndexedDB (\S+)$/,
    notice: /could not be read/ },
  { name: 'wrong types', text: JSON.stringify({ format: 'undead-foundry-save', version: 1, keys: { MainScene: {
    Main: { Undead_Creation_Sc: { skulls: 'many', income: [1, 2] } },
    'Fabricators/Fabricator 1': { Fabricator_Sc: { level: 'twelve' } } } } }),
    line: /^warning: save: IndexedDB undead-foundry\/save\.json has unsound values \(3 unsound values\); a copy was kept as IndexedDB (\S+)$/,
    notice: /damaged/ },
];

s.eachPhone(test, 'an unreadable stored save is kept aside and a game starts', async phone => {
  for (const bad of broken) {
    const { context, page } = await s.phonePage(browser, phone);
    try {
      await s.openWithSave(page, server.url, bad.text);
      await page.waitForTimeout(500);
      const st = await page.evaluate(() => foundry.state());
      const records = await s.stored(page);
      const aside = Object.keys(records).filter(n => n.startsWith(s.saveKey + '.broken-'));
      assert.strictEqual(aside.length, 1, `${bad.name}: kept aside once (${aside})`);
      assert.strictEqual(records[aside[0]], bad.text, `${bad.name}: kept as it was`);
      const line = st.log.map(l => bad.line.exec(l)).find(Boolean);
      assert.ok(line && line[1] === aside[0], `${bad.name}: ${st.log.join('\n')}`);
      assert.match(await notice(page) || '', bad.notice, `${bad.name}: the player is told`);
      assert.ok(st.game.tutorialPhase !== undefined && st.items > 0, 'the game runs');
      assert.ok(await page.evaluate(() => foundry.save()), `${bad.name}: the game saves again`);
      JSON.parse(await s.storedSave(page));
    } finally {
      await context.close();
    }
  }
});

s.eachPhone(test, 'storage that refuses writes is shown to the player, and the game goes on', async phone => {
  const { context, page } = await s.phonePage(browser, phone);
  try {
    await context.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.refuseWrites) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        return put.apply(this, args);
      };
    });
    await s.openWithSave(page, server.url, s.gameInProgress);
    await page.evaluate(() => { window.refuseWrites = true; });
    // The database answers later: the save is accepted, and its failure told when it comes.
    assert.strictEqual(await page.evaluate(() => foundry.save()), true);
    await s.until(page, 'the player is told', () => {
      const panel = foundry.object('GUI/#12/#0'), label = foundry.object('GUI/#12/#0/#0');
      return !!(panel && panel.active && /could not be saved/.test(label.text));
    }, 10);
    const st = await page.evaluate(() => foundry.state());
    assert.ok(st.log.some(l => l.startsWith('warning: save: not saved, the previous save is kept: ') &&
      l.includes('QuotaExceededError')), st.log.join('\n'));
    assert.strictEqual(await s.storedSave(page), s.gameInProgress, 'the old save is kept');
    await s.shot(page, `${phone.name}-save-failed.png`);
    const frames = await page.evaluate(() => foundryPage.stats().frame);
    await page.waitForTimeout(500);
    assert.ok(await page.evaluate(() => foundryPage.stats().frame) > frames, 'the game keeps running');

    await page.evaluate(() => { window.refuseWrites = false; });
    assert.strictEqual(await page.evaluate(() => foundry.save()), true, 'the next save goes through');
    assert.notStrictEqual(await s.storedSave(page), s.gameInProgress, 'and is stored');
  } finally {
    await context.close();
  }
});
