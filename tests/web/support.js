// Shared by the browser tests and the benchmark: a static server for build/web, Chromium
// from the PATH, phone pages, and the game's page probe (window.foundry).
'use strict';
const fs = require('fs');
const path = require('path');
const { execSync } = require('child_process');
const { chromium } = require('playwright-core');
const httpServer = require('http-server');

const root = path.resolve(__dirname, '..', '..');
const site = path.join(root, 'build', 'web');
const shots = path.join(root, 'build', 'screenshots', 'web');

// The server `./play --web` runs (http-server from npm, as `http-server DIR --brotli --gzip
// -c0 -d false`): it sends a file's precompressed .br or .gz copy, with its Content-Encoding,
// to a browser that accepts it, and has every file revalidated (max-age=0, with an ETag).
const serverOptions = { brotli: true, gzip: true, cache: 0, showDir: 'false' };

// Serves a site folder (build/web unless `root` says) on 127.0.0.1; resolves to
// { url, site, requests, answers, close }: `requests` lists the paths asked for, in order
// ('index.html' for '/'), `answers` each answer sent: { name, status, encoding }.
function serve({ root = site } = {}) {
  const requests = [], answers = [];
  const logFn = (req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    } catch (e) {
      name = req.url;
    }
    requests.push(name);
    const response = res.response || res;
    response.on('finish', () => answers.push({
      name, status: response.statusCode, encoding: response.getHeader('content-encoding') || null,
    }));
  };
  const server = httpServer.createServer({ root, ...serverOptions, logFn }).server;
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    site: root,
    requests,
    answers,
    close: () => new Promise(done => { server.closeAllConnections(); server.close(done); }),
  })));
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
    try { return execSync(`command -v ${name}`, { encoding: 'utf8' }).trim(); } catch (e) { /* next */ }
  throw new Error('no chromium on PATH (tools/deps web)');
}

// With `webgl` (or FOUNDRY_RENDERER=webgl) SwiftShader stands in for a GPU, so ?renderer=webgl
// draws here too; it also takes the 2D canvas onto it, which without it is drawn in software,
// as the browser does here on its own. A page left to choose takes the 2D canvas either way.
function launch({ webgl = false } = {}) {
  const args = ['--autoplay-policy=no-user-gesture-required'];
  if (webgl || renderer === 'webgl') args.push('--enable-unsafe-swiftshader', '--use-angle=swiftshader');
  return chromium.launch({ executablePath: chromiumPath(), args });
}

// FOUNDRY_RENDERER=webgl (or 2d) runs every test on that painter: the game's pages these tests
// open get ?renderer= added to their address.
const renderer = process.env.FOUNDRY_RENDERER || '';
function withRenderer(url, base) {
  if (!renderer || typeof url !== 'string' || !base || !url.startsWith(base)) return url;
  const u = new URL(url);
  if (!/^\/(index\.html)?$/.test(u.pathname) || u.searchParams.has('renderer')) return url;
  u.searchParams.set('renderer', renderer);
  return u.toString();
}
function forceRenderer(page) {
  if (!renderer) return;
  const goto = page.goto.bind(page);
  page.goto = (url, options) => goto(withRenderer(url, new URL(url).origin + '/'), options);
}

const phones = [
  { name: '360x640', viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 },
  { name: '412x915', viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 },
];

async function phonePage(browser, phone, options = {}) {
  const context = await browser.newContext({
    viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor, isMobile: true, hasTouch: true,
    serviceWorkers: options.serviceWorkers || 'block', ...options.context,
  });
  const page = await context.newPage();
  forceRenderer(page);
  const log = [];
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push(`pageerror: ${e.message}`));
  return { context, page, log };
}

// Waits until the probe says so; fails with what it last saw.
async function until(page, what, test, seconds = 60, arg = undefined) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await page.evaluate(test, arg).catch(e => `error: ${e.message}`);
    if (last === true) return;
    await page.waitForTimeout(100);
  }
  throw new Error(`${what}: not reached in ${seconds} s (last: ${JSON.stringify(last)})`);
}

const ready = page => until(page, 'the game module', () => typeof Module !== 'undefined' && !!Module.calledRun && foundry.state() !== null);
const inScene = (page, name, seconds = 60) =>
  until(page, `scene ${name}`, n => foundry.state().scene === n, seconds, name);
const active = (page, p) => page.evaluate(p => { const o = foundry.object(p); return !!(o && o.active); }, p);

// A real touch at the centre of an object's rect as the last frame drew it.
async function tapObject(page, objectPath) {
  const r = await page.evaluate(p => foundry.rect(p), objectPath);
  if (!r) throw new Error(`${objectPath} is not drawn`);
  await page.touchscreen.tap(r.x, r.y);
  return r;
}

// Through the browser's own capture: Playwright's screenshot waits for the page's fonts, which a
// page whose files are held back (a slow first visit) never finishes loading.
async function shot(page, file) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { data } = await cdp.send('Page.captureScreenshot', { format: 'png' });
    keepShot(file, Buffer.from(data, 'base64'));
  } finally {
    await cdp.detach();
  }
}

// For people to look at, never read back: written aside and renamed, so runs side by side
// leave whole pictures.
function keepShot(file, png) {
  fs.mkdirSync(shots, { recursive: true });
  const aside = path.join(shots, `.${file}.${process.pid}.${Date.now()}`);
  fs.writeFileSync(aside, png);
  fs.renameSync(aside, path.join(shots, file));
}

module.exports = { root, site, shots, serve, launch, chromiumPath, renderer, forceRenderer, phones, phonePage, until, ready, inScene, active, tapObject, shot, keepShot };

// One test per phone shape, run side by side.
function eachPhone(test, name, body) {
  test(name, { concurrency: true }, async t => {
    await Promise.all(phones.map(phone => t.test(phone.name, () => body(phone))));
  });
}

module.exports.eachPhone = eachPhone;

// The value after --name on the command line of a benchmark, or fallback.
module.exports.option = (name, fallback) => {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? process.argv[at + 1] : fallback;
};

const saveKey = 'undead-foundry/save.json';
// A game past its tutorial: Fabricator 1 at level 12, the deliveryman at 9, 75 skulls.
const gameInProgress = JSON.stringify({
  format: 'undead-foundry-save', version: 1, keys: { MainScene: {
    Main: { Undead_Creation_Sc: { skulls: 75, rated: true, income: { coefficient: 5.0, magnitude: 1 } } },
    'Fabricators/Fabricator 1': { Fabricator_Sc: { level: 12 } },
    'Delivery Road/Deliveryman': { Deliveryman_Sc: { level: 9 } },
    'GUI/Tutorial': { Tutorial_Sc: { phase: 29 } },
  } },
});

// In the page: the game's database (page/storage.js), with fn(db) run on it; resolves to what
// fn resolves to.
const inDatabase = (page, fn, arg) => page.evaluate(([source, a]) => new Promise((resolve, reject) => {
  const r = indexedDB.open('undead-foundry', 1);
  r.onupgradeneeded = () => { r.result.createObjectStore('records'); r.result.createObjectStore('meta'); };
  r.onerror = () => reject(r.error);
  r.onsuccess = () => {
    const db = r.result;
    Promise.resolve(new Function('db', 'arg', `return (${source})(db, arg);`)(db, a))
      .then(v => { db.close(); resolve(v); }, e => { db.close(); reject(e); });
  };
}), [fn.toString(), arg]);

// Every stored record, { key: text }, once the page's writes so far have completed.
async function stored(page) {
  await page.evaluate(() => typeof foundryStorage === 'undefined' || foundryStorage.settled());
  return inDatabase(page, db => {
    const tx = db.transaction('records');
    const keys = tx.objectStore('records').getAllKeys(), values = tx.objectStore('records').getAll();
    return new Promise(resolve => {
      tx.oncomplete = () => resolve(Object.fromEntries(keys.result.map((k, i) => [k, values.result[i].text])));
    });
  });
}
const storedSave = async page => (await stored(page))[saveKey] ?? null;

// Replaces every stored record (null: none) and the write counter, as a browser that never ran
// the game before, then holding records.
function putStored(page, records) {
  return inDatabase(page, (db, recs) => {
    const tx = db.transaction(['records', 'meta'], 'readwrite', { durability: 'strict' });
    tx.objectStore('records').clear();
    tx.objectStore('meta').clear();
    for (const [k, t] of Object.entries(recs)) tx.objectStore('records').put({ text: t, generation: 0 }, k);
    return new Promise((resolve, reject) => { tx.oncomplete = resolve; tx.onabort = () => reject(tx.error); });
  }, records);
}

// Removes one record behind the page's back (its write counter stays).
function removeStored(page, key) {
  return inDatabase(page, (db, k) => {
    const tx = db.transaction('records', 'readwrite');
    tx.objectStore('records').delete(k);
    return new Promise((resolve, reject) => { tx.oncomplete = resolve; tx.onabort = () => reject(tx.error); });
  }, key);
}

// Opens the main scene with the given text stored as the save (null: none).
async function openWithSave(page, url, text, query = '') {
  await page.goto(url + 'manifest.webmanifest');
  await page.evaluate(() => localStorage.clear());
  await putStored(page, text === null ? {} : { [saveKey]: text });
  await page.goto(url + '?scene=MainScene' + query);
  await ready(page);
  await inScene(page, 'MainScene', 30);
}

// The page as a phone shows it when the app goes to the background, and back.
const setVisible = (page, visible) => page.evaluate(v => {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => v ? 'visible' : 'hidden' });
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => !v });
  document.dispatchEvent(new Event('visibilitychange'));
  if (v) {
    window.dispatchEvent(new Event('pageshow'));
    document.dispatchEvent(new Event('resume'));
  } else {
    window.dispatchEvent(new Event('pagehide'));
    document.dispatchEvent(new Event('freeze'));
  }
}, visible);

// Closes the offline income screen, if it is up, with its plain Collect.
async function collectOfflineIncome(page) {
  await page.waitForTimeout(300);
  for (const step of ['GUI/#8/#0/#3', 'GUI/#8/#1/#2']) {
    if (!(await active(page, 'GUI/#8'))) return;
    await until(page, `${step} shown`, p => foundry.object(p).active && !!foundry.rect(p), 5, step);
    await page.waitForTimeout(300);
    await tapObject(page, step);
    await page.waitForTimeout(300);
  }
  await until(page, 'the offline income screen closed', () => !foundry.object('GUI/#8').active, 5);
}

// Buys the first skull pack (60 skulls) with real touches: the shop, its first pack, the
// dialog's Confirm; resolves once the game has credited it.
async function buyFirstSkullPack(page, viewport) {
  await collectOfflineIncome(page);
  const before = (await page.evaluate(() => foundry.state().game)).skulls;
  await tapObject(page, 'GUI/#0/#3');
  await until(page, 'the shop', () => foundry.object('GUI/#4').active, 5);
  await page.waitForTimeout(400);
  await tapObject(page, 'GUI/#4/#1/#1/#0/#1');
  await until(page, 'the purchase dialog', () => foundry.state().purchaseDialog, 5);
  const k = Math.min(viewport.width / 1080, viewport.height / 1920);
  await page.touchscreen.tap(viewport.width / 2 - 220 * k, viewport.height / 2 + 130 * k);
  await until(page, 'the skulls credited', n => foundry.state().game.skulls === n, 10, before + 60);
}

Object.assign(module.exports, { buyFirstSkullPack, collectOfflineIncome, saveKey, gameInProgress, openWithSave, setVisible, inDatabase, stored, storedSave, putStored, removeStored });

// The page's picture as the browser composites it (a PNG), in device pixels. (Chromium's own
// capture with a scale would take the page's device pixel ratio away for good.)
const capture = page => page.screenshot({ timeout: 60000 });

// Two PNGs of one size compared pixel by pixel in `page` (any page: it only decodes them).
// A pixel differs when no pixel of the other picture within `reach` pixels of it is within
// `tolerance` on every channel, looked at both ways; a fault is a differing pixel whose eight
// neighbours all differ too (filtering leaves thin seams along edges, a misplaced, missing or
// wrongly coloured thing leaves a solid patch). With `scale` both are first resampled to that
// part of their size. Resolves to { size, differing, faults, at }.
function comparePictures(page, a, b, { tolerance = 48, reach = 1, scale = 1 } = {}) {
  return page.evaluate(async ([pa, pb, tol, reach, scale]) => {
    const decode = async data => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = Math.round(image.width * scale);
      c.height = Math.round(image.height * scale);
      const g = c.getContext('2d');
      g.imageSmoothingQuality = 'high';
      g.drawImage(image, 0, 0, c.width, c.height);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const A = await decode(pa), B = await decode(pb);
    if (A.width !== B.width || A.height !== B.height)
      return { size: `${A.width}x${A.height} against ${B.width}x${B.height}`, differing: -1, faults: -1, at: null };
    const w = A.width, h = A.height, p = A.data, q = B.data;
    const near = (P, Q, x, y) => {
      const i = (y * w + x) * 4;
      for (let yy = Math.max(0, y - reach); yy <= Math.min(h - 1, y + reach); ++yy)
        for (let xx = Math.max(0, x - reach); xx <= Math.min(w - 1, x + reach); ++xx) {
          const j = (yy * w + xx) * 4;
          if (Math.abs(P[i] - Q[j]) <= tol && Math.abs(P[i + 1] - Q[j + 1]) <= tol && Math.abs(P[i + 2] - Q[j + 2]) <= tol)
            return true;
        }
      return false;
    };
    const miss = new Uint8Array(w * h);
    let differing = 0;
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < w; ++x)
        if (!near(p, q, x, y) || !near(q, p, x, y)) {
          miss[y * w + x] = 1;
          ++differing;
        }
    let faults = 0, at = null;
    for (let y = 1; y < h - 1; ++y)
      for (let x = 1; x < w - 1; ++x) {
        let all = true;
        for (let k = -1; k <= 1 && all; ++k)
          for (let m = -1; m <= 1 && all; ++m) all = miss[(y + k) * w + x + m] === 1;
        if (all) {
          ++faults;
          if (!at) at = { x, y };
        }
      }
    return { size: `${w}x${h}`, differing, faults, at };
  }, [a.toString('base64'), b.toString('base64'), tolerance, reach, scale]);
}

Object.assign(module.exports, { capture, comparePictures });
