// Installable and offline: after one visit the service worker holds the whole build, so
// with the network gone a reload still loads and plays.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let browser;
test.before(async () => { browser = await s.launch(); });
test.after(async () => { await browser.close(); });

// Each phone has a server of its own: what the other asks for meanwhile is not counted here.
s.eachPhone(test, 'after one visit the game loads and plays with the network off', async phone => {
  const server = await s.serve();
  const { context, page } = await s.phonePage(browser, phone, { serviceWorkers: 'allow' });
  try {
    await page.goto(server.url + '?scene=MainScene');
    await s.ready(page);
    await s.until(page, 'the service worker holds the build', async () => {
      const reg = await navigator.serviceWorker.ready;
      if (!reg.active || !navigator.serviceWorker.controller) return 'not controlling yet';
      const names = await caches.keys();
      const cache = await caches.open(names.find(n => n.startsWith('undead-foundry-')));
      const held = (await cache.keys()).map(r => new URL(r.url).pathname);
      return ['/index.html', '/foundry.wasm', '/foundry.data', '/page.js', '/icon-maskable-512.png'].every(f => held.includes(f));
    }, 30);
    // The screenshots are the install prompt's, fetched online: the worker leaves them out.
    const held = await page.evaluate(async () => {
      const cache = await caches.open((await caches.keys()).find(n => n.startsWith('undead-foundry-')));
      return (await cache.keys()).map(r => new URL(r.url).pathname);
    });
    assert.deepStrictEqual(held.filter(f => f.startsWith('/screenshot-')), []);
    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then(r => r.json()));
    assert.strictEqual(manifest.orientation, 'portrait');
    assert.ok(manifest.icons.some(i => i.sizes === '512x512'));

    await context.setOffline(true);
    const served = server.requests.length;
    await page.reload();
    await s.ready(page);
    await s.inScene(page, 'MainScene', 30);
    const frames = await page.evaluate(() => foundryPage.stats().frame);
    await page.waitForTimeout(1000);
    assert.ok(await page.evaluate(() => foundryPage.stats().frame) > frames + 10, 'it plays');
    assert.strictEqual(server.requests.length, served, 'nothing came from the server');
  } finally {
    await context.close();
    await server.close();
  }
});
