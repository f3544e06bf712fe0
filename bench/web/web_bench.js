// Figures of the browser build in headless Chromium (a benchmark: it prints, never fails):
// load to the first main-scene frame on a first and a second visit, the bundle's compressed
// size, a first and a second visit over a slow phone link (slow_visit.js), and frame times
// from requestAnimationFrame stamps with 50, 500 and 2000 walkers, and with 500 walkers on a
// CPU slowed four times; the WebGL painter at 50 and 500 for the choice.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const s = require('../../tests/web/support');
const { slowVisits } = require('./slow_visit');

const phone = s.phones[1];

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

function bundleSize() {
  let raw = 0, gzip = 0, brotli = 0;
  const files = fs.readdirSync(s.site).filter(n => !/\.(br|gz)$/.test(n));
  for (const name of files) {
    const bytes = fs.readFileSync(path.join(s.site, name));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(bytes).length;
  }
  const mb = n => (n / 1e6).toFixed(2) + ' MB';
  console.log(`bundle (${files.length} files): ${mb(raw)} raw, ${mb(gzip)} gzip, ${mb(brotli)} brotli`);
}

// Milliseconds from navigation to the first frame of the main scene (through the intro, and
// with the main scene asked for at once).
async function loads(browser, server) {
  const context = await browser.newContext({ viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const visit = async query => {
    await page.goto(server.url + query);
    await s.until(page, 'main scene', () => !!(typeof foundryPage !== 'undefined' && foundryPage.times.mainScene), 60);
    return page.evaluate(() => ({ first: foundryPage.times.firstFrame, main: foundryPage.times.mainScene }));
  };
  for (const [label, query] of [['main scene at once', '?scene=MainScene'], ['through the intro', '']]) {
    const first = await visit(query);
    await s.until(page, 'the service worker', () => !!navigator.serviceWorker.controller, 30).catch(() => {});
    const second = await visit(query);
    console.log(`load, ${label}: first visit ${first.main.toFixed(0)} ms (first frame ${first.first.toFixed(0)} ms), ` +
      `second visit ${second.main.toFixed(0)} ms (first frame ${second.first.toFixed(0)} ms)`);
  }
  await context.close();
}

async function frames(browser, server, walkers, throttle, renderer) {
  const { context, page } = await s.phonePage(browser, phone);
  await s.openWithSave(page, server.url, s.gameInProgress, renderer === 'webgl' ? '&renderer=webgl' : '');
  if (throttle > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  }
  await page.evaluate(n => foundry.walkers(n), walkers);
  // Until every look and pose is composed once (the pictures stop growing), at most 60 s.
  const warm = Date.now();
  for (let last = -1, same = 0; same < 4 && Date.now() - warm < 60000;) {
    await page.waitForTimeout(500);
    const now = await page.evaluate(() => foundryPage.stats().pictures);
    same = now === last ? same + 1 : 0;
    last = now;
  }
  const warmup = (Date.now() - warm) / 1000;
  await page.evaluate(() => foundry.work());
  const stamps = await page.evaluate(() => new Promise(done => {
    const t = [];
    const tick = now => { t.push(now); if (t.length < 301) requestAnimationFrame(tick); else done(t); };
    requestAnimationFrame(tick);
  }));
  const work = await page.evaluate(() => foundry.work());
  const items = await page.evaluate(() => foundry.state().items);
  await context.close();
  const gaps = stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
  const median = quantile(gaps, 0.5), p95 = quantile(gaps, 0.95);
  console.log(`${renderer.padStart(8)} ${String(walkers).padStart(8)} ${String(throttle + 'x').padStart(8)} ${String(items).padStart(8)} ` +
    `${median.toFixed(2).padStart(8)} ${p95.toFixed(2).padStart(8)} ${(1000 / median).toFixed(1).padStart(8)} ` +
    `${work.meanMs.toFixed(2).padStart(8)} ${work.longestMs.toFixed(2).padStart(8)} ${warmup.toFixed(1).padStart(8)}`);
}

(async () => {
  const server = await s.serve();
  const browser = await s.launch();
  try {
    console.log(`web build in headless ${browser.version()}, ${phone.name} at ${phone.deviceScaleFactor}x (2D canvas; the WebGL painter beside it)`);
    bundleSize();
    await loads(browser, server);
    await slowVisits(browser, server);
    console.log('frame time from requestAnimationFrame stamps (ms); work: the game\'s step, list and draw per frame;\n' +
      'warm: seconds until every look and pose was composed once');
    console.log(`${'canvas'.padStart(8)} ${'walkers'.padStart(8)} ${'cpu'.padStart(8)} ${'items'.padStart(8)} ${'median'.padStart(8)} ${'p95'.padStart(8)} ` +
      `${'fps'.padStart(8)} ${'work'.padStart(8)} ${'work max'.padStart(8)} ${'warm s'.padStart(8)}`);
    for (const n of [50, 500, 2000]) await frames(browser, server, n, 1, '2d');
    await frames(browser, server, 500, 4, '2d');
    // The WebGL painter, for the choice of canvas (one texture per raster, batched quads).
    for (const [n, cpu] of [[50, 1], [500, 1]])
      await frames(browser, server, n, cpu, 'webgl').catch(e => console.log(`   webgl ${n}: ${e.message.split('\n')[0]}`));
  } finally {
    await browser.close();
    await server.close();
  }
})();
