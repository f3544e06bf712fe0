// What the install prompt and the home screen take from the manifest: icons the size they say,
// maskable ones whose art stays inside the launcher's safe circle, an id that keeps an
// installed game the same app, and screenshots of the game the size they say.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const s = require('./support');

let server, browser, context, page, manifest;
test.before(async () => {
  server = await s.serve();
  browser = await s.launch();
  ({ context, page } = await s.phonePage(browser, s.phones[0]));
  await page.goto(server.url + 'manifest.webmanifest');
  manifest = await page.evaluate(() => fetch('manifest.webmanifest').then(r => r.json()));
});
test.after(async () => { await context.close(); await browser.close(); await server.close(); });

// In the page: an image's size, its corner pixels (RGBA), and how far from its centre a pixel
// of another colour than the top left corner's lies, as a share of its width.
const picture = src => page.evaluate(async src => {
  const img = new Image();
  img.src = src;
  await img.decode();
  const w = img.naturalWidth, h = img.naturalHeight;
  const canvas = Object.assign(document.createElement('canvas'), { width: w, height: h });
  const g = canvas.getContext('2d');
  g.drawImage(img, 0, 0);
  const d = g.getImageData(0, 0, w, h).data;
  const at = (x, y) => Array.from(d.subarray((y * w + x) * 4, (y * w + x) * 4 + 4));
  const corners = [at(0, 0), at(w - 1, 0), at(0, h - 1), at(w - 1, h - 1)];
  let reach = 0;
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++)
      if (at(x, y).some((v, i) => v !== corners[0][i])) reach = Math.max(reach, Math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2));
  return { width: w, height: h, corners, reach: reach / w };
}, src);

const hex = colour => [1, 3, 5].map(i => parseInt(colour.slice(i, i + 2), 16));

test('every PNG icon is the size it declares', async () => {
  const pngs = manifest.icons.filter(i => i.type === 'image/png');
  assert.ok(pngs.length >= 4, JSON.stringify(manifest.icons));
  for (const icon of pngs) {
    const p = await picture(icon.src);
    assert.strictEqual(`${p.width}x${p.height}`, icon.sizes, icon.src);
  }
});

test('maskable icons of 192 and 512: the theme colour to every corner, the art within the safe circle', async () => {
  const maskable = manifest.icons.filter(i => (i.purpose || 'any').split(' ').includes('maskable'));
  assert.deepStrictEqual(maskable.map(i => i.sizes).sort(), ['192x192', '512x512']);
  assert.ok(manifest.icons.some(i => i.sizes === '512x512' && !i.purpose), 'the plain icons stay');
  for (const icon of maskable) {
    const p = await picture(icon.src);
    for (const c of p.corners) assert.deepStrictEqual(c, [...hex(manifest.theme_color), 255], `${icon.src}: a corner`);
    // The launcher keeps the circle of 40% of the width whole: the art fills it, and ends inside it.
    assert.ok(p.reach <= 0.4 && p.reach > 0.35, `${icon.src}: the art reaches ${p.reach} of the width`);
  }
});

test('Chromium reads it without an error, its id the start address: a game installed before stays the same app', async () => {
  assert.strictEqual(typeof manifest.id, 'string');
  await page.goto(server.url + '?scene=MainScene');
  const cdp = await context.newCDPSession(page);
  const { errors, manifest: read } = await cdp.send('Page.getAppManifest');
  assert.deepStrictEqual(errors, []);
  assert.strictEqual(read.id, server.url);
  assert.strictEqual(read.id, read.startUrl);
  assert.strictEqual((await cdp.send('Page.getAppId')).appId, server.url);
  // Nothing stands against installing it but the test's own private window.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors.map(e => e.errorId), ['in-incognito']);
});

test('screenshots of a phone and of a wide screen, the size they declare, as the prompt takes them', async () => {
  assert.deepStrictEqual(manifest.screenshots.map(i => i.form_factor).sort(), ['narrow', 'wide']);
  for (const shot of manifest.screenshots) {
    const p = await picture(shot.src);
    assert.strictEqual(`${p.width}x${p.height}`, shot.sizes, shot.src);
    assert.strictEqual(shot.type, 'image/png');
    assert.ok(shot.form_factor === 'narrow' ? p.height > p.width : p.width > p.height, `${shot.src} ${shot.sizes}`);
    // Chromium shows screenshots of 320 to 3840 pixels a side, at most 2.3 times as long as wide.
    assert.ok(Math.min(p.width, p.height) >= 320 && Math.max(p.width, p.height) <= 3840, shot.sizes);
    assert.ok(Math.max(p.width, p.height) / Math.min(p.width, p.height) <= 2.3, shot.sizes);
    assert.ok(shot.label, `${shot.src}: a label`);
    assert.ok(fs.statSync(path.join(s.site, shot.src)).size < 300 * 1024, `${shot.src}: small`);
  }
});
