// Saves in the browser's storage: a stored save that cannot be read is kept aside and a game
// starts, with the desktop's log lines; storage that refuses writes is told to the player.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

const broken = [
  { name: 'not JSON', text: '{"format": "undead-foundry-save", "version": 1, "keys": {', why: 'not valid JSON' },
  { name: 'wrong types', text: JSON.stringify({ format: 'undead-foundry-save', version: 1, keys: { MainScene: {
    Main: { Undead_Creation_Sc: { skulls: 'many', income: [1, 2] } },
    'Fabricators/Fabricator 1': { Fabricator_Sc: { level: 'twelve' } } } } }), why: '' },
];

s.eachPhone(test, 'an unreadable stored save is kept aside and a game starts', async phone => {
  for (const bad of broken) {
    const { context, page } = await s.phonePage(browser, phone);
    try {
      await s.openWithSave(page, server.url, bad.text);
      await page.waitForTimeout(500);
      const st = await page.evaluate(() => foundry.state());
      const aside = await page.evaluate(k => Object.keys(localStorage).filter(n => n.startsWith(k + '.broken-')), s.saveKey);
      assert.strictEqual(aside.length, 1, `${bad.name}: kept aside once (${aside})`);
      assert.strictEqual(await page.evaluate(k => localStorage.getItem(k), aside[0]), bad.text, `${bad.name}: kept as it was`);
      const line = st.log.find(l => l.startsWith('warning: save: localStorage undead-foundry/save.json is unsound ('));
      assert.ok(line && line.includes(bad.why) && line.endsWith(`kept aside as localStorage ${aside[0]}`),
        `${bad.name}: ${st.log.join('\n')}`);
      assert.ok(st.game.tutorialPhase !== undefined && st.items > 0, 'the game runs');
      assert.ok(await page.evaluate(() => foundry.save()), `${bad.name}: the game saves again`);
      JSON.parse(await page.evaluate(k => localStorage.getItem(k), s.saveKey));
    } finally {
      await context.close();
    }
  }
});

s.eachPhone(test, 'storage that throws on write is shown to the player, and the game goes on', async phone => {
  const { context, page } = await s.phonePage(browser, phone);
  try {
    await context.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (k, v) {
        if (window.refuseWrites) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        return setItem.call(this, k, v);
      };
    });
    await s.openWithSave(page, server.url, s.gameInProgress);
    await page.evaluate(() => { window.refuseWrites = true; });
    assert.strictEqual(await page.evaluate(() => foundry.save()), false);
    const notice = page.locator('#notice');
    assert.ok(await notice.isVisible(), 'the notice is shown');
    assert.match(await notice.textContent(), /could not be saved.*QuotaExceededError/);
    const st = await page.evaluate(() => foundry.state());
    assert.ok(st.log.some(l => l.startsWith('warning: save: not saved, the previous save is kept: ')), st.log.join('\n'));
    assert.strictEqual(await page.evaluate(k => localStorage.getItem(k), s.saveKey), s.gameInProgress, 'the old save is kept');
    await s.shot(page, `${phone.name}-save-failed.png`);
    const frames = await page.evaluate(() => foundryPage.stats().frame);
    await page.waitForTimeout(500);
    assert.ok(await page.evaluate(() => foundryPage.stats().frame) > frames, 'the game keeps running');

    await page.evaluate(() => { window.refuseWrites = false; });
    assert.strictEqual(await page.evaluate(() => foundry.save()), true, 'the next save goes through');
    assert.ok(!(await notice.isVisible()), 'the notice goes once a save is written');
  } finally {
    await context.close();
  }
});
