// Where a frame's main-thread time goes, from Chromium's sampling profiler (a benchmark: it
// prints, never fails). For each painter it opens the game with its walkers, lets every look be
// composed, then profiles a few seconds of frames and prints milliseconds per frame: the
// functions that take most (their own time and with what they call), and the frame split into
// the game's step, the draw list's build, its hand-over to the page, and the painter's
// JavaScript with its GL calls.
//
//   node bench/web/profile.js [--site DIR] [--walkers N] [--cpu RATE] [--renderer webgl|2d]
//
// Function names of the wasm need a module linked with --profiling-funcs; a site of the usual
// build shows them as numbers, and the split then counts only the page's side.
'use strict';
const s = require('../../tests/web/support');

const option = s.option;

// The profile's nodes with their own and their whole (with callees) sample time, in ms.
function times(profile) {
  const byId = new Map(profile.nodes.map(n => [n.id, n]));
  const self = new Map();
  const gaps = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; ++i) {
    const dt = (gaps[i + 1] ?? 0) / 1000;
    self.set(profile.samples[i], (self.get(profile.samples[i]) || 0) + dt);
  }
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const own = new Map(), whole = new Map();
  const nameOf = n => {
    const f = n.callFrame;
    const file = f.url ? f.url.split('/').pop() : '';
    return `${f.functionName || '(anonymous)'} ${file}`.trim();
  };
  for (const [id, ms] of self) {
    const node = byId.get(id);
    own.set(nameOf(node), (own.get(nameOf(node)) || 0) + ms);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const name = nameOf(byId.get(at));
      if (seen.has(name)) continue;
      seen.add(name);
      whole.set(name, (whole.get(name) || 0) + ms);
    }
  }
  return { own, whole };
}

// The frame's parts, each a function whose whole time is that part (first match wins).
const parts = [
  ['step (GameSession::Step)', /^GameSession::Step\b/],
  ['draw list build (DrawListBuilder::Build)', /^DrawListBuilder::Build\b/],
  ['hand-over (WebCanvas::Draw, less the page)', /^WebCanvas::Draw\b/],
  ['painter JS (foundryPage draw)', /^draw page\.js$/],
  ['  of which GL calls (flushRuns)', /^flushRuns gl\.js$/],
  ['whole frame (Frame)', /^(WebGame::Frame|Frame)\b/],
];

async function run(browser, server, renderer, walkers, cpu, seconds) {
  const { context, page } = await s.phonePage(browser, s.phones[1]);
  await s.openWithSave(page, server.url, s.gameInProgress, `&renderer=${renderer}`);
  const stats = await page.evaluate(() => foundryPage.stats());
  const cdp = await context.newCDPSession(page);
  if (cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  await page.evaluate(n => foundry.walkers(n), walkers);
  for (let last = -1, same = 0, t = Date.now(); same < 4 && Date.now() - t < 60000;) {
    await page.waitForTimeout(500);
    const now = await page.evaluate(() => foundryPage.stats().pictures);
    same = now === last ? same + 1 : 0;
    last = now;
  }
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  const before = await page.evaluate(() => foundryPage.stats().frame);
  await cdp.send('Profiler.start');
  await page.waitForTimeout(seconds * 1000);
  const { profile } = await cdp.send('Profiler.stop');
  const frames = (await page.evaluate(() => foundryPage.stats().frame)) - before;
  const work = await page.evaluate(() => foundry.work());
  await context.close();

  const { own, whole } = times(profile);
  const per = ms => (ms / Math.max(1, frames)).toFixed(3).padStart(8);
  console.log(`\n== ${renderer} (${stats.rendererName}), ${walkers} walkers, ${cpu}x cpu: ${frames} frames in ${seconds} s`);
  const sortedWork = work.frameMs.slice().sort((a, b) => a - b);
  if (sortedWork.length) console.log(`game's own frame time: median ${sortedWork[sortedWork.length >> 1].toFixed(2)} ms`);
  console.log('ms per frame:');
  for (const [label, test] of parts) {
    let ms = 0;
    for (const [name, t] of whole) if (test.test(name)) ms = Math.max(ms, t);
    console.log(`  ${per(ms)}  ${label}`);
  }
  const top = (map, n) => [...map].sort((a, b) => b[1] - a[1]).slice(0, n);
  console.log('most own time (ms per frame):');
  for (const [name, ms] of top(own, 30)) console.log(`  ${per(ms)}  ${name}`);
  console.log('most whole time (ms per frame):');
  for (const [name, ms] of top(whole, 40)) console.log(`  ${per(ms)}  ${name}`);
}

(async () => {
  const root = option('site', s.site);
  const walkers = Number(option('walkers', 500)), cpu = Number(option('cpu', 1));
  const renderers = option('renderer', 'webgl,2d').split(',');
  const server = await s.serve({ root });
  const browser = await s.launch({ webgl: renderers.includes('webgl') });
  try {
    for (const r of renderers) await run(browser, server, r, walkers, cpu, Number(option('seconds', 4)));
  } finally {
    await browser.close();
    await server.close();
  }
})();
