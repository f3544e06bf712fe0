// Where the renderer's main thread spends a frame outside JavaScript (a benchmark: it prints,
// never fails): a few seconds of frames traced, each trace event's own time (less the events
// inside it) in ms per frame, on the thread asked for. Beside the game, as the baseline of the
// same run, a plain page of our own: a background and as many walker-sized sprites drawn with
// drawImage each frame on a canvas at the 2D painter's world scale, and a head-up bar with a
// line of text on a full-resolution canvas above it, as the 2D painter draws them.
//
//   node bench/web/trace.js [--site DIR] [--renderer 2d|webgl] [--cpu RATE] [--walkers N]
//                           [--seconds S] [--thread CrRendererMain]
'use strict';
const s = require('../../tests/web/support');
const arg = s.option;

const plainPage = (walkers, worldScale) => `<!doctype html><html><head>
<meta name="viewport" content="width=device-width,initial-scale=1">
<style>html,body{margin:0;height:100%;overflow:hidden}
canvas{position:absolute;left:0;top:0;width:100%;height:100%}</style></head>
<body><canvas id="world"></canvas><canvas id="top"></canvas><script>
const dpr = devicePixelRatio, cw = innerWidth, ch = innerHeight;
const W = document.getElementById('world'), T = document.getElementById('top');
W.width = Math.round(cw * ${worldScale}); W.height = Math.round(ch * ${worldScale});
T.width = Math.round(cw * dpr); T.height = Math.round(ch * dpr);
const g = W.getContext('2d', { alpha: false }), t = T.getContext('2d'), k = W.width / cw;
function bitmap(w, h, draw) {
  const c = new OffscreenCanvas(w, h);
  draw(c.getContext('2d'), w, h);
  return c.transferToImageBitmap();
}
const back = bitmap(W.width, W.height, (c, w, h) => {
  c.fillStyle = '#223'; c.fillRect(0, 0, w, h);
  for (let i = 0; i < 200; i++) { c.fillStyle = 'hsl(' + i * 7 + ',40%,40%)'; c.fillRect((i * 53) % w, (i * 97) % h, 40 * k, 30 * k); }
});
const looks = [];
for (let i = 0; i < 12; ++i) looks.push(bitmap(Math.round(28 * k), Math.round(44 * k), (c, w, h) => {
  c.fillStyle = 'hsl(' + i * 30 + ',60%,50%)';
  c.beginPath(); c.ellipse(w / 2, h / 3, w / 3, h / 4, 0, 0, 7); c.fill(); c.fillRect(w / 4, h / 2, w / 2, h / 2);
}));
window.plainFrames = 0;
function frame(now) {
  g.drawImage(back, 0, 0);
  for (let i = 0; i < ${walkers}; ++i)
    g.drawImage(looks[i % 12], ((i * 37 + now * 0.02 * (1 + i % 3)) % cw) * k, ((i * 71) % (ch - 40)) * k);
  t.clearRect(0, 0, T.width, T.height);
  t.fillStyle = '#301a40'; t.fillRect(10 * dpr, 10 * dpr, (cw - 20) * dpr, 50 * dpr);
  t.font = 20 * dpr + 'px sans-serif'; t.fillStyle = '#fff';
  t.fillText('income ' + plainFrames * 1234 + ' /S', 20 * dpr, 40 * dpr);
  ++plainFrames;
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>`;

// Each event's own time on the wanted thread, microseconds, summed by name.
function ownTimes(events, wanted) {
  const names = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
  const byThread = new Map();
  for (const e of events) {
    const key = `${e.pid}:${e.tid}`;
    if (names.get(key) !== wanted || e.ph !== 'X' || e.dur === undefined) continue;
    if (!byThread.has(key)) byThread.set(key, []);
    byThread.get(key).push(e);
  }
  let best = [];
  for (const list of byThread.values()) if (list.length > best.length) best = list;
  best.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const stack = [];
  for (const e of best) {
    while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
    if (stack.length) stack[stack.length - 1].kids += e.dur;
    e.kids = 0;
    stack.push(e);
  }
  const self = new Map();
  for (const e of best) self.set(e.name, (self.get(e.name) || 0) + Math.max(0, e.dur - e.kids));
  return self;
}

// Traces `seconds` of page's frames (counted by frames()); ms per frame of each event's own time.
async function trace(context, page, cpu, seconds, frames) {
  const cdp = await context.newCDPSession(page);
  if (cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  await page.waitForTimeout(3000);
  const events = [];
  cdp.on('Tracing.dataCollected', d => events.push(...d.value));
  const done = new Promise(r => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.start', { categories: 'devtools.timeline,disabled-by-default-devtools.timeline,v8,blink,cc,gpu,toplevel,renderer.scheduler', transferMode: 'ReportEvents' });
  const f0 = await page.evaluate(frames);
  await page.waitForTimeout(seconds * 1000);
  const n = (await page.evaluate(frames)) - f0;
  await cdp.send('Tracing.end');
  await done;
  const perFrame = new Map();
  for (const [name, us] of ownTimes(events, arg('thread', 'CrRendererMain'))) perFrame.set(name, us / 1000 / Math.max(1, n));
  return { frames: n, perFrame };
}

(async () => {
  const renderer = arg('renderer', '2d'), cpu = Number(arg('cpu', 1)), walkers = Number(arg('walkers', 500));
  const seconds = Number(arg('seconds', 4));
  const server = await s.serve({ root: arg('site', s.site) });
  const browser = await s.launch({ webgl: renderer === 'webgl' });
  try {
    const game = await s.phonePage(browser, s.phones[1]);
    await s.openWithSave(game.page, server.url, s.gameInProgress, `&renderer=${renderer}` + arg('query', ''));
    await game.page.evaluate(n => foundry.walkers(n), walkers);
    await game.page.waitForTimeout(5000);
    const ours = await trace(game.context, game.page, cpu, seconds, () => foundryPage.stats().frame);
    await game.context.close();
    const plain = await s.phonePage(browser, s.phones[1]);
    await plain.page.setContent(plainPage(walkers, 1.3));
    const base = await trace(plain.context, plain.page, cpu, seconds, () => window.plainFrames);
    await plain.context.close();

    const total = m => [...m.values()].reduce((a, b) => a + b, 0);
    const f = ms => ms.toFixed(3).padStart(9);
    console.log(`${renderer}, ${walkers} walkers, ${cpu}x cpu, ${s.phones[1].name}: the game ${ours.frames} frames, ` +
                `the plain page ${base.frames} frames in ${seconds} s`);
    console.log(`${'game'.padStart(9)} ${'plain'.padStart(9)} ${'ratio'.padStart(6)}  own ms per frame`);
    console.log(`${f(total(ours.perFrame))} ${f(total(base.perFrame))} ${(total(ours.perFrame) / total(base.perFrame)).toFixed(2).padStart(6)}  the whole main thread`);
    const names = [...ours.perFrame].sort((a, b) => b[1] - a[1]).slice(0, 25).map(([n]) => n);
    for (const name of names) {
      const a = ours.perFrame.get(name) || 0, b = base.perFrame.get(name) || 0;
      console.log(`${f(a)} ${f(b)} ${(b > 0.001 ? (a / b).toFixed(2) : '-').padStart(6)}  ${name}`);
    }
  } finally {
    await browser.close();
    await server.close();
  }
})();
