// Where the browser keeps the game: a localStorage save of the builds before IndexedDB moves
// over at the first launch; the writes a closing page left in localStorage go into the database
// only over the game they were written on; without IndexedDB the game is kept in localStorage;
// where the browser blocks storage the player is told so, plays on, and nothing claims the game
// was saved.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

const phone = s.phones[0];
const kBlocked = 'This browser blocks saving: progress is lost when the page closes. Use Export save.';
const notice = page => page.evaluate(() => {
  const panel = foundry.object('GUI/#12/#0'), label = foundry.object('GUI/#12/#0/#0');
  return panel && panel.active ? label.text : null;
});
const gameKeys = page => page.evaluate(() => Object.keys(localStorage).filter(k => k.startsWith('undead-foundry/')).sort());

async function openMain(page) {
  await page.goto(server.url + '?scene=MainScene');
  await s.ready(page);
  await s.inScene(page, 'MainScene', 30);
}

test('a localStorage save is moved into IndexedDB at the first launch, with what was kept beside it', async () => {
  const { context, page } = await s.phonePage(browser, phone);
  try {
    const broken = s.saveKey + '.broken-20260101-120000';
    await page.goto(server.url + 'manifest.webmanifest');
    await page.evaluate(([k, t, b]) => { localStorage.setItem(k, t); localStorage.setItem(b, '{"format": '); },
      [s.saveKey, s.gameInProgress, broken]);
    await openMain(page);
    assert.strictEqual((await page.evaluate(() => foundry.state().game)).fabricator1, 12, 'the game goes on');
    const records = await s.stored(page);
    assert.strictEqual(records[s.saveKey], s.gameInProgress);
    assert.strictEqual(records[broken], '{"format": ');
    assert.deepStrictEqual(await gameKeys(page), [], 'nothing is left in localStorage');

    // The next launch reads the database alone.
    assert.ok(await page.evaluate(() => foundry.save()));
    await s.stored(page);
    await openMain(page);
    assert.strictEqual((await page.evaluate(() => foundry.state().game)).fabricator1, 12);
    assert.deepStrictEqual(await gameKeys(page), []);
  } finally {
    await context.close();
  }
});

test('a localStorage save written while the database already holds one is kept beside it', async () => {
  const { context, page } = await s.phonePage(browser, phone);
  try {
    await s.openWithSave(page, server.url, s.gameInProgress);
    await page.evaluate(k => localStorage.setItem(k, '{"an": "older build"}'), s.saveKey);
    await openMain(page);
    const records = await s.stored(page);
    const game = JSON.parse(records[s.saveKey]).keys.MainScene;
    assert.strictEqual(game['Fabricators/Fabricator 1'].Fabricator_Sc.level, 12, 'the database save stays the game');
    assert.strictEqual(records[s.saveKey + '.from-localStorage'], '{"an": "older build"}');
    assert.deepStrictEqual(await gameKeys(page), []);
  } finally {
    await context.close();
  }
});

// The database at write `at` by `by`; page P left its write 5 (Fabricator 1 at level 30) as it
// closed, written over Q's write 4 when it is its first, else over its own.
const closing = [
  { name: 'over its own earlier write', at: 4, by: 'P', taken: true },
  { name: 'over the game it loaded', at: 4, by: 'Q', taken: true },
  { name: 'over another page\'s write', at: 4, by: 'R', taken: false },
  { name: 'a write of its own missing before it', at: 3, by: 'P', taken: false },
  { name: 'after a later write of another page', at: 6, by: 'Q', taken: false },
];
test('the last writes of a closing page go into the database only over the game they were written on', { concurrency: true }, async t => {
  await Promise.all(closing.map(c => t.test(c.name, async () => {
    const { context, page } = await s.phonePage(browser, phone);
    try {
      const newer = JSON.parse(s.gameInProgress);
      newer.keys.MainScene['Fabricators/Fabricator 1'].Fabricator_Sc.level = 30;
      await page.goto(server.url + 'manifest.webmanifest');
      await s.inDatabase(page, (db, c) => {
        const tx = db.transaction(['records', 'meta'], 'readwrite', { durability: 'strict' });
        tx.objectStore('records').put({ text: c.text, generation: c.at }, 'undead-foundry/save.json');
        tx.objectStore('meta').put({ generation: c.at, writer: c.by }, 'writer');
        return new Promise(resolve => { tx.oncomplete = resolve; });
      }, { ...c, text: s.gameInProgress });
      await page.evaluate(w => localStorage.setItem('undead-foundry.closing-writes', JSON.stringify(w)), {
        writer: 'P', base: 'Q', writes: [{ generation: 5, ops: [{ key: s.saveKey, text: JSON.stringify(newer) }] }],
      });
      await openMain(page);
      assert.strictEqual((await page.evaluate(() => foundry.state().game)).fabricator1, c.taken ? 30 : 12);
      assert.strictEqual(await page.evaluate(() => localStorage.getItem('undead-foundry.closing-writes')), null, 'done with');
    } finally {
      await context.close();
    }
  })));
});

test('without IndexedDB the game is kept in localStorage', async () => {
  const { context, page } = await s.phonePage(browser, phone);
  try {
    await context.addInitScript(() => Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined }));
    await page.goto(server.url + 'manifest.webmanifest');
    await page.evaluate(([k, t]) => localStorage.setItem(k, t), [s.saveKey, s.gameInProgress]);
    await openMain(page);
    const st = await page.evaluate(() => foundry.state());
    assert.strictEqual(st.game.fabricator1, 12);
    assert.ok(st.log.includes('save: loaded the saved game from localStorage undead-foundry/save.json'), st.log.join('\n'));
    assert.ok(await page.evaluate(() => foundry.save()));
    const saved = await page.evaluate(k => localStorage.getItem(k), s.saveKey);
    assert.notStrictEqual(saved, s.gameInProgress, 'written again');
    assert.strictEqual(JSON.parse(saved).keys.MainScene['Fabricators/Fabricator 1'].Fabricator_Sc.level, 12);
    await s.buyFirstSkullPack(page, phone.viewport);
    await s.until(page, 'the purchase acknowledged', () => !foundry.state().purchaseDialog &&
      JSON.parse(localStorage.getItem('undead-foundry/purchases.json') || '{"pending": [1]}').pending.length === 0, 10);
  } finally {
    await context.close();
  }
});

test('storage blocked: the player is told, the game plays and nothing claims it was saved', async () => {
  const { context, page, log } = await s.phonePage(browser, phone);
  try {
    await context.addInitScript(() => {
      for (const name of ['localStorage', 'indexedDB'])
        Object.defineProperty(window, name, { configurable: true, get: () => {
          throw new DOMException(`Access is denied for this document.`, 'SecurityError');
        } });
      // Locks go with site storage.
      LockManager.prototype.request = () => Promise.reject(new DOMException('The request was denied.', 'SecurityError'));
    });
    await openMain(page);
    await s.until(page, 'the notice', t => {
      const label = foundry.object('GUI/#12/#0/#0');
      return foundry.object('GUI/#12/#0').active && label.text.replace(/\n/g, ' ') === t;
    }, 10, kBlocked);
    await s.shot(page, `${phone.name}-storage-blocked.png`);
    const st = await page.evaluate(() => foundry.state());
    assert.ok(!st.log.some(l => /could not be read|not being saved/.test(l)), st.log.join('\n'));
    assert.ok(st.log.some(l => l.startsWith('save: no saved game at memory')), st.log.join('\n'));
    assert.strictEqual(st.game.tutorialPhase, 0, 'a new game starts');

    const frames = await page.evaluate(() => foundryPage.stats().frame);
    await page.waitForTimeout(500);
    assert.ok(await page.evaluate(() => foundryPage.stats().frame) > frames, 'the game plays');
    await page.keyboard.press('Escape');
    await s.until(page, 'held after Back', () => foundry.state().suspended, 5);
    const cover = await page.locator('#suspended').innerText();
    assert.ok(!/saved/.test(cover), `the cover says: ${cover}`);
    assert.strictEqual((await notice(page)).replace(/\n/g, ' '), kBlocked, 'no other notice');
    assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
  } finally {
    await context.close();
  }
});
