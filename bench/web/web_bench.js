// Figures of the browser build in headless Chromium (a benchmark: it prints, never fails):
// load to the first main-scene frame on a first and a second visit, the bundle's compressed
// size, a first and a second visit over a slow phone link (slow_visit.js), and both painters
// side by side with 500 walkers, 500 on a CPU slowed four times and 2000.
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

function bundleSize(site) {
  let raw = 0, gzip = 0, brotli = 0;
  const files = fs.readdirSync(site).filter(n => !/\.(br|gz)$/.test(n));
  for (const name of files) {
    const bytes = fs.readFileSync(path.join(site, name));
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

// Each frame's main-thread milliseconds in a CPU profile: the runs of samples inside the main
// loop's callback (the game's step, its draw list and the painter's JavaScript with its calls
// into the browser), a garbage collection within one counted with it.
function profiledFrames(profile) {
  const byId = new Map(profile.nodes.map(n => [n.id, n]));
  const inLoop = new Set(), gc = new Set();
  const mark = (id, inside) => {
    const n = byId.get(id);
    const here = inside || n.callFrame.functionName === 'Browser_mainLoop_runner';
    if (here) inLoop.add(id);
    if (n.callFrame.functionName === '(garbage collector)') gc.add(id);
    for (const c of n.children || []) mark(c, here);
  };
  mark(profile.nodes[0].id, false);
  const frames = [];
  let now = null;
  for (let i = 0; i < profile.samples.length; ++i) {
    const id = profile.samples[i], ms = (profile.timeDeltas[i + 1] ?? 0) / 1000;
    if (inLoop.has(id)) now = (now ?? 0) + ms;
    else if (gc.has(id) && now !== null) now += ms;
    else if (now !== null) {
      frames.push(now);
      now = null;
    }
  }
  return frames;
}

// One painter at a number of walkers and a CPU slowdown: frame gaps from requestAnimationFrame
// stamps, and the main thread's time per frame as the game measures it (its step, the draw
// list, and the painter's JavaScript called from it), and the painter's part alone.
async function frames(browser, server, walkers, throttle, renderer) {
  const { context, page } = await s.phonePage(browser, phone);
  await s.openWithSave(page, server.url, s.gameInProgress, `&renderer=${renderer}`);
  const stats = await page.evaluate(() => foundryPage.stats());
  if (stats.renderer !== renderer) throw new Error(`asked for ${renderer}, drawn on ${stats.renderer}`);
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
  await page.evaluate(() => { foundry.work(); foundryPage.takePaintMs(); });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
  const stamps = await page.evaluate(() => new Promise(done => {
    const t = [];
    // 300 frames, or what 30 s give (WebGL on a CPU rasteriser draws a few a second).
    const tick = now => { t.push(now); if (t.length < 301 && now - t[0] < 30000) requestAnimationFrame(tick); else done(t); };
    requestAnimationFrame(tick);
  }));
  const { profile } = await cdp.send('Profiler.stop');
  const work = await page.evaluate(() => foundry.work());
  const paint = await page.evaluate(() => foundryPage.takePaintMs());
  const after = await page.evaluate(() => ({ items: foundry.state().items, painter: foundryPage.stats().painter }));
  await context.close();
  const sorted = a => a.slice().sort((x, y) => x - y);
  const gaps = sorted(stamps.slice(1).map((t, i) => t - stamps[i]));
  const main = sorted(work.frameMs), painter = sorted(paint), profiled = sorted(profiledFrames(profile));
  const f = (v, n = 8) => v.toFixed(2).padStart(n);
  const calls = after.painter ? String(after.painter.drawCalls) : '-';
  console.log(`${renderer.padStart(6)} ${String(walkers).padStart(7)} ${String(throttle + 'x').padStart(4)} ${String(after.items).padStart(6)} ` +
    `${f(quantile(gaps, 0.5))} ${f(quantile(gaps, 0.95))} ${(1000 / quantile(gaps, 0.5)).toFixed(1).padStart(6)} ` +
    `${f(quantile(profiled, 0.5))} ${f(quantile(profiled, 0.95))} ` +
    `${f(quantile(main, 0.5))} ${f(quantile(main, 0.95))} ${f(quantile(painter, 0.5))} ${f(quantile(painter, 0.95))} ` +
    `${calls.padStart(5)} ${warmup.toFixed(1).padStart(6)}  ${stats.rendererName}`);
}

// --site DIR measures another build of the site (build/web unless said); --painters measures
// the painters alone.
const siteAt = process.argv.indexOf('--site');
const paintersOnly = process.argv.includes('--painters');

(async () => {
  const server = await s.serve(siteAt > 0 ? { root: process.argv[siteAt + 1] } : {});
  // The 2D canvas as this browser draws it (in software); WebGL on SwiftShader, in a browser of
  // its own (which would put the 2D canvas on SwiftShader too).
  const browser = await s.launch();
  const glBrowser = await s.launch({ webgl: true });
  try {
    console.log(`web build in headless ${browser.version()}, ${phone.name} at ${phone.deviceScaleFactor}x`);
    bundleSize(server.site);
    if (!paintersOnly) {
      await loads(browser, server);
      await slowVisits(browser, server);
    }
    console.log('both painters, side by side: frame gaps from requestAnimationFrame stamps (ms, median and p95);\n' +
      'prof: the main thread\'s time per frame from the CPU profiler (the game\'s step, its draw list and\n' +
      'the painter\'s JavaScript); main: the same as the game clocks it (with waits for a CPU rasteriser);\n' +
      'paint: the painter\'s JavaScript alone; calls: WebGL draw calls in the last frame;\n' +
      'warm: seconds until every look and pose was composed once; then the renderer each run used\n' +
      '(WebGL here is SwiftShader, a CPU rasteriser: its frame gaps measure a CPU, its main-thread time carries over)');
    console.log(`${'canvas'.padStart(6)} ${'walkers'.padStart(7)} ${'cpu'.padStart(4)} ${'items'.padStart(6)} ${'gap'.padStart(8)} ${'gap p95'.padStart(8)} ` +
      `${'fps'.padStart(6)} ${'prof'.padStart(8)} ${'prof p95'.padStart(8)} ${'main'.padStart(8)} ${'main p95'.padStart(8)} ${'paint'.padStart(8)} ${'pnt p95'.padStart(8)} ${'calls'.padStart(5)} ${'warm s'.padStart(6)}  renderer`);
    for (const [n, cpu] of [[500, 1], [500, 4], [2000, 1]])
      for (const renderer of ['2d', 'webgl'])
        await frames(renderer === 'webgl' ? glBrowser : browser, server, n, cpu, renderer).catch(e => console.log(`${renderer.padStart(6)} ${n}: ${e.message.split('\n')[0]}`));
  } finally {
    await glBrowser.close();
    await browser.close();
    await server.close();
  }
})();
