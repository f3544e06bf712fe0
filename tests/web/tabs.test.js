// One game per browser: a second tab waits with "The game is open in another tab" (no frame,
// no save, no offline income) until a tap takes the game over; the stored game is never older
// than the newest one played, whichever tab is hidden, shown or saves.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

const phone = s.phones[0];
const elsewhere = page => page.locator('#elsewhere').isVisible();
const skullsStored = async page => JSON.parse(await s.storedSave(page)).keys.MainScene.Main.Undead_Creation_Sc.skulls;
const frames = page => page.evaluate(() => foundryPage.stats().frame);

// A second page of the same browser on the game; it waits for a tap.
async function secondTab(context) {
  const page = await context.newPage();
  await page.goto(server.url + '?scene=MainScene');
  await s.until(page, 'the other-tab notice', () => !document.getElementById('elsewhere').hidden, 30);
  assert.match(await page.locator('#elsewhere').innerText(), /The game is open in another tab/);
  return page;
}

async function tapCover(page) {
  await page.touchscreen.tap(phone.viewport.width / 2, phone.viewport.height / 2);
}

// The page stands still: no frame drawn while we wait, whatever the page is told.
async function standsStill(page, what) {
  const before = await frames(page);
  await page.waitForTimeout(600);
  assert.strictEqual(await frames(page), before, `${what}: no frames`);
}

test('a hidden tab and a second one: the second plays after a tap, and the first never writes its older game', async () => {
  const { context, page: a } = await s.phonePage(browser, phone);
  try {
    await s.openWithSave(a, server.url, s.gameInProgress);
    await s.setVisible(a, false);

    const b = await secondTab(context);
    assert.strictEqual(await b.evaluate(() => !!Module.calledRun), false, 'the waiting tab runs no game');
    await tapCover(b);
    await s.ready(b);
    await s.inScene(b, 'MainScene', 30);
    assert.ok(await elsewhere(a), 'the first tab stopped');
    assert.strictEqual((await b.evaluate(() => foundry.state().game)).skulls, 75, 'the second plays the stored game');
    await s.buyFirstSkullPack(b, phone.viewport);
    await s.setVisible(b, false);
    assert.strictEqual(await skullsStored(b), 135);

    const offers = (await a.evaluate(() => foundry.state().game)).offlineOffers;
    await s.setVisible(a, true);
    await standsStill(a, 'the first tab shown again');
    await s.setVisible(a, false);
    assert.strictEqual(await a.evaluate(() => foundry.save()), false, 'the first tab cannot save');
    assert.strictEqual((await a.evaluate(() => foundry.state().game)).offlineOffers, offers, 'nor offer income');
    assert.strictEqual(await skullsStored(a), 135, 'the stored game is the newest one');
    await s.shot(a, `${phone.name}-open-in-another-tab.png`);

    // The first tab takes it back: it plays the newest game, and the second one stops.
    await s.setVisible(a, true);
    await tapCover(a);
    await s.until(a, 'the first tab plays again', () => typeof foundry !== 'undefined' && Module.calledRun &&
      foundry.state().scene === 'MainScene' && document.getElementById('elsewhere').hidden, 30);
    assert.strictEqual((await a.evaluate(() => foundry.state().game)).skulls, 135);
    assert.ok(await elsewhere(b), 'the second tab stopped');
    assert.strictEqual(await b.evaluate(() => foundry.save()), false);
  } finally {
    await context.close();
  }
});

test('two visible pages side by side: only the one playing saves, each game is saved before it stops', async () => {
  const { context, page: a } = await s.phonePage(browser, phone);
  try {
    await s.openWithSave(a, server.url, s.gameInProgress);
    const b = await secondTab(context);
    await standsStill(b, 'the waiting tab');
    await tapCover(b);
    await s.ready(b);
    await s.inScene(b, 'MainScene', 30);
    await standsStill(a, 'the tab taken over');
    await s.buyFirstSkullPack(b, phone.viewport);
    assert.strictEqual(await a.evaluate(() => foundry.save()), false, 'the stopped page cannot save');
    assert.strictEqual(await skullsStored(b), 135);

    // A tap takes it back: the playing page saves its game first, the other reloads into it.
    await tapCover(a);
    await s.until(a, 'the first page plays again', () => typeof foundry !== 'undefined' && Module.calledRun &&
      foundry.state().scene === 'MainScene' && document.getElementById('elsewhere').hidden, 30);
    assert.strictEqual((await a.evaluate(() => foundry.state().game)).skulls, 135);
    await standsStill(b, 'the tab taken over again');
  } finally {
    await context.close();
  }
});

test('a page whose game was saved over by another writer loads the newer game instead of writing', async () => {
  const { context, page } = await s.phonePage(browser, phone);
  try {
    await s.openWithSave(page, server.url, s.gameInProgress);
    const newer = JSON.parse(s.gameInProgress);
    newer.keys.MainScene['Fabricators/Fabricator 1'].Fabricator_Sc.level = 30;
    const text = JSON.stringify(newer);
    await s.inDatabase(page, (db, t) => {
      const tx = db.transaction(['records', 'meta'], 'readwrite', { durability: 'strict' });
      tx.objectStore('records').put({ text: t, generation: 50 }, 'undead-foundry/save.json');
      tx.objectStore('meta').put({ generation: 50, writer: 'another page' }, 'writer');
      return new Promise(resolve => { tx.oncomplete = resolve; });
    }, text);
    await page.evaluate(() => foundry.save());
    await s.until(page, 'the newer game', () => typeof foundry !== 'undefined' && Module.calledRun &&
      foundry.state().game.fabricator1 === 30, 30);
    assert.strictEqual(JSON.parse(await s.storedSave(page)).keys.MainScene['Fabricators/Fabricator 1'].Fabricator_Sc.level, 30);
  } finally {
    await context.close();
  }
});
