// Save files between the browser and the desktop: "Export save" downloads a save.json the
// desktop's reader loads, and "Import save" of a save the desktop wrote continues that game.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const s = require('./support');

// The native headless runner of the same tree (./test builds it before these tests).
const runner = ['debug', 'release', 'asan'].map(p => path.join(s.root, 'build', p, 'apps', 'headless', 'foundry_headless'))
  .find(f => fs.existsSync(f));
const headless = args => execFileSync(runner, ['--assets', path.join(s.root, 'assets'), '--warp', '0', ...args],
  { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });

let server, browser, work, desktopSave;
test.before(async () => {
  server = await s.serve();
  browser = await s.launch();
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'foundry-transfer-'));
  desktopSave = path.join(work, 'desktop.json');
  headless(['--autoplay', '--duration', '200', '--export-save', desktopSave]);
});
test.after(async () => { await browser.close(); await server.close(); fs.rmSync(work, { recursive: true, force: true }); });

async function openSettings(page) {
  await s.tapObject(page, 'GUI/#0/#4');
  await s.until(page, 'settings', () => foundry.object('GUI/#5').active, 5);
  await page.waitForTimeout(300);
}

s.eachPhone(test, 'an exported save loads on the desktop, and a desktop save imported continues its game', async phone => {
  assert.ok(runner, 'the headless runner is built');
  const { context, page } = await s.phonePage(browser, phone, { context: { acceptDownloads: true } });
  try {
    await s.openWithSave(page, server.url, s.gameInProgress);
    await openSettings(page);
    const [download] = await Promise.all([page.waitForEvent('download'), s.tapObject(page, 'GUI/#5/#7/#0')]);
    assert.strictEqual(download.suggestedFilename(), 'save.json');
    const exported = path.join(work, `${phone.name}-export.json`);
    await download.saveAs(exported);
    const report = headless(['--duration', '1', '--import-save', exported, '--export-save', exported + '.back']);
    assert.match(report, /save: imported /);
    const back = JSON.parse(fs.readFileSync(exported + '.back', 'utf8')).keys.MainScene;
    assert.strictEqual(back['Fabricators/Fabricator 1'].Fabricator_Sc.level, 12, 'the desktop runs the exported game');

    const desktop = JSON.parse(fs.readFileSync(desktopSave, 'utf8')).keys.MainScene;
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), s.tapObject(page, 'GUI/#5/#7/#1')]);
    await chooser.setFiles(desktopSave);
    await s.until(page, 'the question before replacing', () => foundry.object('GUI/#5/#7/#3').active, 10);
    await s.shot(page, `${phone.name}-import-question.png`);
    assert.strictEqual((await page.evaluate(() => foundry.state().game)).fabricator1, 12, 'nothing replaced before the answer');
    await s.tapObject(page, 'GUI/#5/#7/#3/#1');
    await s.until(page, 'the imported game', l => foundry.state().game.fabricator1 === l, 20,
      desktop['Fabricators/Fabricator 1'].Fabricator_Sc.level);
    const stored = JSON.parse(await s.storedSave(page)).keys.MainScene;
    assert.strictEqual(stored['Fabricators/Fabricator 1'].Fabricator_Sc.level, desktop['Fabricators/Fabricator 1'].Fabricator_Sc.level);
  } finally {
    await context.close();
  }
});
