// Where the renderer's main thread spends a frame outside JavaScript (a benchmark: it prints,
// never fails): a few seconds of a painter's frames traced, each trace event's own time (less
// the events inside it) and its whole time, in ms per frame, on the thread asked for.
//
//   node bench/web/trace.js [--site DIR] [--renderer 2d|webgl] [--cpu RATE] [--walkers N]
//                           [--seconds S] [--thread CrRendererMain]
'use strict';
const s = require('../../tests/web/support');
const arg = (n, d) => { const i = process.argv.indexOf('--' + n); return i > 0 ? process.argv[i + 1] : d; };
(async () => {
  const renderer = arg('renderer', '2d'), cpu = Number(arg('cpu', 1)), walkers = Number(arg('walkers', 500));
  const server = await s.serve({ root: arg('site', s.site) });
  const browser = await s.launch({ webgl: renderer === 'webgl' });
  const { context, page } = await s.phonePage(browser, s.phones[1]);
  await s.openWithSave(page, server.url, s.gameInProgress, `&renderer=${renderer}` + (arg('query', '')));
  const cdp = await context.newCDPSession(page);
  if (cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  await page.evaluate(n => foundry.walkers(n), walkers);
  await page.waitForTimeout(8000);
  const events = [];
  cdp.on('Tracing.dataCollected', d => events.push(...d.value));
  const done = new Promise(r => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.start', { categories: 'devtools.timeline,disabled-by-default-devtools.timeline,v8,blink,cc,gpu,toplevel,renderer.scheduler', transferMode: 'ReportEvents' });
  const f0 = await page.evaluate(() => foundryPage.stats().frame);
  await page.waitForTimeout(Number(arg('seconds', 4)) * 1000);
  const f1 = await page.evaluate(() => foundryPage.stats().frame);
  await cdp.send('Tracing.end');
  await done;
  const frames = f1 - f0;
  const names = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
  const wanted = arg('thread', 'CrRendererMain');
  const byThread = new Map();
  for (const e of events) {
    const key = `${e.pid}:${e.tid}`;
    if (names.get(key) !== wanted) continue;
    if (e.ph !== 'X' || e.dur === undefined) continue;
    if (!byThread.has(key)) byThread.set(key, []);
    byThread.get(key).push(e);
  }
  let best = null;
  for (const list of byThread.values()) if (!best || list.length > best.length) best = list;
  best.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const self = new Map(), total = new Map();
  const stack = [];
  for (const e of best) {
    while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
    if (stack.length) stack[stack.length - 1].kids += e.dur;
    e.kids = 0;
    stack.push(e);
  }
  for (const e of best) {
    self.set(e.name, (self.get(e.name) || 0) + Math.max(0, e.dur - e.kids));
    total.set(e.name, (total.get(e.name) || 0) + e.dur);
  }
  const per = us => (us / 1000 / Math.max(1, frames)).toFixed(3).padStart(8);
  console.log(`${renderer} ${walkers} walkers ${cpu}x: ${frames} frames; ${wanted} self ms per frame:`);
  for (const [n, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 30)) console.log(`${per(us)} ${per(total.get(n))}  ${n}`);
  await browser.close();
  await server.close();
})();
