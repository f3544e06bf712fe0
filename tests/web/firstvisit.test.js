// A first visit on a slow link: each file of the build is downloaded once (the service worker
// takes what the page fetched), compressed when the browser accepts it, behind a loading
// screen that is on the first paint; a second visit needs none of it, and a new build is
// taken whole or not at all.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const s = require('./support');

const files = fs.readdirSync(s.site).filter(n => !/\.(br|gz)$/.test(n)).sort();
// What a visit downloads: all but the screenshots, which only the install prompt fetches.
const bundle = files.filter(n => !n.startsWith('screenshot-'));
const sizes = name => fs.statSync(path.join(s.site, name)).size;

let server, browser;
test.before(async () => { server = await s.serve(); browser = await s.launch(); });
test.after(async () => { await browser.close(); await server.close(); });

// Until the active worker's cache holds every file of its build.
const workerHoldsBuild = page => s.until(page, 'the service worker holds the build', async files => {
  const reg = await navigator.serviceWorker.ready;
  if (!reg.active || !navigator.serviceWorker.controller) return 'not controlling yet';
  const names = (await caches.keys()).filter(n => n.startsWith('undead-foundry-'));
  if (names.length !== 1) return `caches: ${names}`;
  const held = (await (await caches.open(names[0])).keys()).map(r => new URL(r.url).pathname.slice(1));
  const missing = files.filter(f => !held.includes(f));
  return missing.length ? `missing ${missing}` : true;
}, 60, bundle.filter(n => n !== 'sw.js'));

const counts = names => names.reduce((m, n) => m.set(n, (m.get(n) || 0) + 1), new Map());

test('a first visit asks for each file once, the service worker\'s included; a second asks for none', async () => {
  const own = await s.serve(); // its requests are this test's alone
  const { context, page, log } = await s.phonePage(browser, s.phones[0], { serviceWorkers: 'allow' });
  try {
    await page.goto(own.url);
    await s.ready(page);
    await workerHoldsBuild(page);
    const first = counts(own.requests);
    assert.deepStrictEqual([...first.keys()].sort(), bundle, 'every file of the build, nothing else');
    for (const [name, n] of first) assert.strictEqual(n, 1, `${name} asked for ${n} times`);
    for (const a of own.answers.filter(a => a.status === 200 && first.has(a.name)))
      assert.strictEqual(a.encoding, a.name.endsWith('.png') ? null : 'br', `${a.name} sent as ${a.encoding}`);

    const again = own.requests.length;
    await page.reload();
    await s.ready(page);
    await s.until(page, 'the first frame', () => foundryPage.times.firstFrame > 0);
    const second = own.requests.slice(again).filter(n => n !== 'sw.js'); // the browser may look for a new build
    assert.deepStrictEqual(second, [], 'the second visit comes from the worker');
    assert.ok(!log.some(l => /pageerror|loading:/.test(l)), log.join('\n'));
  } finally {
    await context.close();
    await own.close();
  }
});

// The raw HTTP answer to a GET with the given Accept-Encoding (null: none sent).
function get(url, encoding) {
  return new Promise((resolve, reject) => {
    const headers = encoding === null ? {} : { 'Accept-Encoding': encoding };
    http.get(url, { headers }, res => {
      const chunks = [];
      res.on('data', c => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: b => b };
const types = {
  '.html': /^text\/html/, '.js': /^application\/javascript/, '.wasm': /^application\/wasm$/,
  '.data': /^application\/octet-stream$/, '.webmanifest': /^application\/manifest\+json/,
  '.svg': /^image\/svg\+xml/, '.png': /^image\/png$/,
};

test('each file is sent brotli- or gzip-compressed to a client that asks, as it is to one that does not', async () => {
  // Accept-Encoding sent -> the encoding expected for a file that compresses.
  const rows = [['br', 'br'], ['gzip', 'gzip'], ['gzip, deflate, br', 'br'], ['identity', 'none'], [null, 'none']];
  for (const name of files) {
    const raw = fs.readFileSync(path.join(s.site, name));
    const compresses = !name.endsWith('.png');
    for (const [accepted, expected] of rows) {
      const encoding = compresses ? expected : 'none';
      const res = await get(server.url + name, accepted);
      const what = `${name} asked with ${accepted}`;
      assert.strictEqual(res.status, 200, what);
      assert.strictEqual(res.headers['content-encoding'] || 'none', encoding, what);
      assert.match(res.headers['content-type'], types[path.extname(name)], what);
      assert.ok(decode[encoding](res.body).equals(raw), `${what}: the bytes of the file`);
      if (encoding !== 'none') assert.ok(res.body.length < raw.length, `${what}: smaller`);
    }
  }
});

// A page whose requests matching `held` wait until released; resolves { page, release }.
async function holding(context, held) {
  const page = await context.newPage();
  const waiting = [];
  let released = false;
  await page.route(held, route => released ? route.continue() : waiting.push(route));
  return { page, release: () => { released = true; for (const r of waiting.splice(0)) r.continue(); } };
}

const loadingScreen = page => page.evaluate(() => {
  const box = id => {
    const r = document.querySelector(id).getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  };
  const paint = performance.getEntriesByType('paint').find(e => e.name === 'first-contentful-paint');
  return {
    painted: !!paint, shown: !document.getElementById('loading').hidden,
    stage: box('#loading .stage'), sign: box('#loading .sign'), bar: box('#loading .bar'), fill: box('#loading-fill'),
    backdrop: box('#loading .backdrop svg'), label: document.getElementById('loading-label').textContent,
    title: document.querySelector('#loading .sign').textContent.trim(),
    colour: getComputedStyle(document.getElementById('loading-fill')).backgroundColor,
    scripts: performance.getEntriesByType('resource').filter(e => /\.js$/.test(e.name)).length,
  };
});

for (const [width, height] of [[360, 640], [844, 390]]) {
  test(`at ${width}x${height} the loading screen is the first paint, its bar counting the download`, async () => {
    const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true, serviceWorkers: 'block' });
    try {
      // Nothing but index.html comes until released: what paints is the page alone.
      const { page, release } = await holding(context, /\.(js|wasm|data)$/);
      await page.goto(server.url, { waitUntil: 'commit' });
      await s.until(page, 'the first paint', () => performance.getEntriesByType('paint').some(e => e.name === 'first-contentful-paint'));
      const first = await loadingScreen(page);
      assert.ok(first.painted && first.shown, 'the loading screen is painted');
      assert.strictEqual(first.scripts, 0, 'before any script came');
      // The game's area: 9:16, as large as the window holds, centred.
      const h = Math.min(height, width * 16 / 9), w = h * 9 / 16;
      assert.ok(Math.abs(first.stage.h - h) < 1 && Math.abs(first.stage.w - w) < 1, JSON.stringify(first.stage));
      assert.ok(Math.abs(first.stage.x - (width - w) / 2) < 1, JSON.stringify(first.stage));
      assert.ok(Math.abs(first.backdrop.w - w) < 1 && Math.abs(first.backdrop.h - h) < 1, 'the intro\'s picture fills it');
      assert.strictEqual(first.title, 'UNDEAD FOUNDRY');
      assert.ok(first.sign.y >= 0 && first.sign.y + first.sign.h < first.bar.y, 'the sign above the bar');
      // The bar where the game draws its own: 720x56 of 1080x1920, its centre 760 below the middle.
      assert.ok(Math.abs(first.bar.w - w * 720 / 1080) < 1 && Math.abs(first.bar.y + first.bar.h / 2 - (first.stage.y + h * (960 + 760) / 1920)) < 1,
        JSON.stringify(first.bar));
      assert.ok(first.bar.y + first.bar.h <= height, 'the bar is in view');
      assert.strictEqual(first.colour, 'rgb(159, 232, 112)');
      assert.strictEqual(first.fill.w, 0);
      assert.strictEqual(first.label, 'Loading... 0%');
      await s.shot(page, `loading-${width}x${height}.png`);

      // The wasm comes, the data still held: the bar stands at the wasm's share.
      await page.unroute(/\.(js|wasm|data)$/);
      const data = await holding(context, /\.data$/);
      await page.close();
      await data.page.goto(server.url);
      const part = sizes('foundry.wasm') / (sizes('foundry.wasm') + sizes('foundry.data'));
      const label = `Loading... ${Math.floor(part * 100)}%`;
      await s.until(data.page, label, l => document.getElementById('loading-label').textContent === l, 60, label);
      const mid = await loadingScreen(data.page);
      assert.ok(Math.abs(mid.fill.w / (mid.bar.w * 700 / 720) - part) < 0.01, `${mid.fill.w} of ${mid.bar.w}`);
      await s.shot(data.page, `loading-${width}x${height}-part.png`);
      data.release();
      await s.ready(data.page);
      await s.until(data.page, 'the first frame', () => foundryPage.times.firstFrame > 0);
      assert.ok(!(await loadingScreen(data.page)).shown, 'the game took over');
    } finally {
      await context.close();
    }
  });
}

test('a download that fails says so on the loading screen', async () => {
  const { context, page, log } = await s.phonePage(browser, s.phones[0]);
  try {
    await page.route(/foundry\.data$/, route => route.fulfill({ status: 404, body: '' }));
    await page.goto(server.url);
    await s.until(page, 'the failure shown', () => /could not be downloaded/.test(document.getElementById('loading-label').textContent));
    await s.shot(page, 'loading-failed.png');
    assert.ok(log.some(l => /loading: foundry\.data: 404/.test(l)), log.join('\n'));
  } finally {
    await context.close();
  }
});

// A copy of the site, rebuilt with page.js changed: the new worker and the new file beside it.
function newBuild(site) {
  const page = fs.mkdtempSync(path.join(os.tmpdir(), 'foundry-page-'));
  fs.cpSync(path.join(s.root, 'apps', 'web', 'page'), page, { recursive: true });
  fs.appendFileSync(path.join(page, 'page.js'), '\nwindow.foundryBuild = 2;\n');
  execFileSync('python3', [path.join(s.root, 'tools', 'web_site.py'), page, site, path.join(s.root, 'assets')]);
  fs.rmSync(page, { recursive: true });
}

test('a new build is taken whole: not while the server holds a file of the old one, then at once', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'foundry-site-'));
  const site = path.join(dir, 'web'), old = path.join(dir, 'old');
  fs.cpSync(s.site, site, { recursive: true, preserveTimestamps: true });
  fs.cpSync(s.site, old, { recursive: true, preserveTimestamps: true });
  const own = await s.serve({ root: site });
  const { context, page, log } = await s.phonePage(browser, s.phones[0], { serviceWorkers: 'allow' });
  const cacheNames = () => page.evaluate(async () => (await caches.keys()).filter(n => n.startsWith('undead-foundry-')));
  const build = () => page.evaluate(() => window.foundryBuild || 1);
  // Asks for the worker on the server and waits until the browser has settled it: installed
  // and active, or failed.
  const update = () => page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    await reg.update().catch(() => {});
    while (reg.installing || reg.waiting || reg.active.state !== 'activated') await new Promise(r => setTimeout(r, 100));
  });
  try {
    await page.goto(own.url);
    await s.ready(page);
    await workerHoldsBuild(page);
    const first = await cacheNames();

    // Halfway through an upload: the new sw.js and index.html, the old page.js.
    newBuild(site);
    for (const f of ['page.js', 'page.js.br', 'page.js.gz'])
      fs.copyFileSync(path.join(old, f), path.join(site, f));
    await update();
    assert.deepStrictEqual(await cacheNames(), first, 'the old build stays, alone');
    await page.reload();
    await s.ready(page);
    assert.strictEqual(await build(), 1);

    // The upload finished: the new build comes whole at the next look, the old one goes.
    newBuild(site);
    await update();
    const now = await cacheNames();
    assert.strictEqual(now.length, 1);
    assert.notDeepStrictEqual(now, first);
    await page.reload();
    await s.ready(page);
    assert.strictEqual(await build(), 2);
    const served = own.requests.length;
    await context.setOffline(true);
    await page.reload();
    await s.ready(page);
    assert.strictEqual(await build(), 2, 'offline, the new build');
    assert.strictEqual(own.requests.length, served);
  } finally {
    await context.close();
    await own.close();
    fs.rmSync(dir, { recursive: true });
  }
});
