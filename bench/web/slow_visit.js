// A first and a second visit over a slow phone link (slow_link.js): when the loading screen
// is first painted, when the game draws its first frame, and what crossed the link, the
// service worker's downloads included. A benchmark: it prints, never fails.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { slowLink } = require('./slow_link');
const s = require('../../tests/web/support');

// The bundle's files in a site folder, with the bytes each would take brotli-compressed.
function bundle(site) {
  const files = fs.readdirSync(site).filter(n => !/\.(br|gz)$/.test(n));
  const compressed = files.reduce((sum, n) => {
    const bytes = fs.readFileSync(path.join(site, n));
    return sum + Math.min(bytes.length, zlib.brotliCompressSync(bytes).length);
  }, 0);
  return { files, compressed };
}

// Resolves once nothing has crossed the link for `quietMs`.
async function idle(link, quietMs = 1000) {
  let last = -1, since = Date.now();
  for (;;) {
    const now = link.down.bytes + link.up.bytes;
    if (now !== last) {
      last = now;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) {
      return;
    }
    await new Promise(r => setTimeout(r, 100));
  }
}

function moved(link) {
  return { down: link.down.bytes, up: link.up.bytes };
}

async function visit(page, link, server, go) {
  const before = moved(link), asked = server.requests.length;
  await go();
  await s.until(page, 'the first frame', () => typeof foundryPage !== 'undefined' && foundryPage.times.firstFrame > 0, 120);
  const times = await page.evaluate(() => ({
    paint: (performance.getEntriesByType('paint').find(e => e.name === 'first-contentful-paint') || {}).startTime,
    frame: foundryPage.times.firstFrame,
  }));
  return { times, before, asked };
}

function report(label, v, link, server, site) {
  const after = moved(link);
  const names = server.requests.slice(v.asked);
  const ofBundle = names.filter(n => site.files.includes(n === '' ? 'index.html' : n));
  const down = after.down - v.before.down, up = after.up - v.before.up;
  const paint = v.times.paint === undefined ? '-' : `${v.times.paint.toFixed(0)} ms`;
  console.log(`${label}: first paint ${paint}, first frame ${v.times.frame.toFixed(0)} ms; ` +
    `${(down / 1e6).toFixed(2)} MB down (${(down / site.compressed).toFixed(2)}x the compressed bundle), ` +
    `${(up / 1e3).toFixed(0)} KB up, ${names.length} requests (${ofBundle.length} for bundle files)`);
  return { down, ofBundle };
}

// server: { url, requests, site } as tests/web/support.js serves; the visits go through a slow
// link in front of it. `worker`: whether to wait for the service worker after the first visit.
async function slowVisits(browser, server, { label = '', worker = true } = {}) {
  const site = bundle(server.site || s.site);
  const link = await slowLink(Number(new URL(server.url).port));
  const phone = s.phones[1];
  const context = await browser.newContext({ viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  try {
    console.log(`slow link${label}: 1.6 Mbps down, 0.75 Mbps up, 150 ms round trip; the bundle is ` +
      `${site.files.length} files, ${(site.compressed / 1e6).toFixed(2)} MB brotli-compressed`);
    const first = await visit(page, link, server, () => page.goto(link.url));
    if (worker)
      await s.until(page, 'the service worker', () => !!navigator.serviceWorker.controller, 120).catch(() => {});
    await idle(link);
    report('  first visit', first, link, server, site);
    const second = await visit(page, link, server, () => page.goto(link.url));
    await idle(link);
    const r = report('  second visit', second, link, server, site);
    console.log(`  second visit: ${r.ofBundle.length ? r.ofBundle.join(', ') : 'no file of the bundle'} from the server`);
  } finally {
    await context.close();
    await link.close();
  }
}

module.exports = { slowVisits };
