// A browser killed right after a purchase comes back with it: the skulls bought are in the game
// after a restart on the same profile, once, however soon the kill followed the purchase.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const s = require('./support');

const phone = s.phones[0];
let server, profile;
test.before(async () => {
  server = await s.serve();
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'foundry-kill-'));
});
test.after(async () => { await server.close(); fs.rmSync(profile, { recursive: true, force: true }); });

function launchOn(dir) {
  return chromium.launchPersistentContext(dir, {
    executablePath: s.chromiumPath(), viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor,
    isMobile: true, hasTouch: true, serviceWorkers: 'block',
  });
}

// SIGKILL for every process of the browser running on dir: nothing gets to flush.
function killBrowserOn(dir) {
  const flag = `--user-data-dir=${dir}`;
  const pids = fs.readdirSync('/proc').filter(n => /^\d+$/.test(n)).filter(n => {
    try {
      return fs.readFileSync(`/proc/${n}/cmdline`, 'utf8').split('\0').includes(flag);
    } catch (e) {
      return false; // gone meanwhile
    }
  }).map(Number);
  assert.ok(pids.length > 0, 'the browser runs on the profile');
  for (const pid of pids) try { process.kill(pid, 'SIGKILL'); } catch (e) { /* gone already */ }
  return pids.length;
}

test('a browser killed right after a purchase has the skulls after a restart, credited once', async () => {
  let context = await launchOn(profile);
  const page = context.pages()[0] || await context.newPage();
  await s.openWithSave(page, server.url, s.gameInProgress);
  await s.buyFirstSkullPack(page, phone.viewport);
  killBrowserOn(profile);
  await context.close().catch(() => {});

  context = await launchOn(profile);
  try {
    const again = context.pages()[0] || await context.newPage();
    await again.goto(server.url + '?scene=MainScene');
    await s.ready(again);
    await s.inScene(again, 'MainScene', 30);
    await s.until(again, 'the purchase', () => foundry.state().game.skulls === 135, 10);
    await again.waitForTimeout(1000); // a purchase delivered again would be credited by now
    assert.strictEqual((await again.evaluate(() => foundry.state().game)).skulls, 135);
    const records = await s.stored(again);
    assert.deepStrictEqual(JSON.parse(records['undead-foundry/purchases.json']).pending, [], 'nothing left to deliver');
  } finally {
    await context.close();
  }
});
