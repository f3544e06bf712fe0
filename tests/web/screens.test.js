// Every screen of a game in progress, opened with real touches on a phone, pictured under
// build/screenshots/web/ (the start, tutorial and offline screens come from the other tests).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support');

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

async function open(page, tapPath, screen) {
  await s.tapObject(page, tapPath);
  await s.until(page, `${screen} opens`, p => foundry.object(p).active, 5, screen);
  await page.waitForTimeout(400);
}

async function close(page, tapPath, screen) {
  await s.tapObject(page, tapPath);
  await s.until(page, `${screen} closes`, p => !foundry.object(p).active, 5, screen);
}

// The purchase dialog's Cancel, where the engine lays it out (a portrait reference screen).
async function tapCancel(page, phone) {
  const { width, height } = phone.viewport;
  const k = Math.min(width / 1080, height / 1920);
  await page.touchscreen.tap(width / 2 + 220 * k, height / 2 + 130 * k);
}

s.eachPhone(test, 'each screen of a game in progress opens by touch and is pictured', async phone => {
  const { context, page, log } = await s.phonePage(browser, phone);
  const shot = name => s.shot(page, `${phone.name}-${name}.png`);
  try {
    await s.openWithSave(page, server.url, s.gameInProgress);
    await page.waitForTimeout(1500);
    await shot('main');

    await open(page, 'Fabricators/Fabricator 1', 'GUI/#1');
    await shot('fabricator');
    await open(page, 'GUI/#1/#8/#1', 'GUI/#1/#9');
    await shot('research');
    await close(page, 'GUI/#1/#9/#0/#1', 'GUI/#1/#9');
    await close(page, 'GUI/#1/#8/#0', 'GUI/#1');

    await open(page, 'Deliveryman Gate', 'GUI/#2');
    await shot('deliveryman-screen');
    await close(page, 'GUI/#2/#2', 'GUI/#2');

    await open(page, 'GUI/#0/#1', 'GUI/#3');
    await shot('income-boost');
    await s.tapObject(page, 'GUI/#3/#4');
    await page.waitForTimeout(1500);
    await shot('video');
    await page.waitForTimeout(5000); // the clip runs its five seconds
    await close(page, 'GUI/#3/#1', 'GUI/#3');

    await open(page, 'GUI/#0/#3', 'GUI/#4');
    await shot('shop');
    await s.tapObject(page, 'GUI/#4/#1/#1/#0/#1');
    await page.waitForTimeout(500);
    await shot('purchase');
    await tapCancel(page, phone);
    await page.waitForTimeout(300);
    await s.tapObject(page, 'GUI/#4/#0/#2');
    await page.waitForTimeout(400);
    await shot('shop-brains');
    await close(page, 'GUI/#4/#0/#3', 'GUI/#4');

    await open(page, 'GUI/#0/#4', 'GUI/#5');
    await shot('settings');
    await close(page, 'GUI/#5/#6', 'GUI/#5');
    assert.ok(!log.some(l => l.startsWith('pageerror')), log.join('\n'));
  } finally {
    await context.close();
  }
});

s.eachPhone(test, 'the rating prompt of a finished tutorial is pictured', async phone => {
  const { context, page } = await s.phonePage(browser, phone);
  try {
    const save = JSON.parse(s.gameInProgress);
    save.keys.MainScene.Main.Undead_Creation_Sc.rated = false;
    await s.openWithSave(page, server.url, JSON.stringify(save));
    await s.until(page, 'the rating prompt', () => foundry.object('GUI/#10').active, 10);
    await page.waitForTimeout(400);
    await s.shot(page, `${phone.name}-rating.png`);
  } finally {
    await context.close();
  }
});
