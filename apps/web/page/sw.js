// Keeps one build's files for playing offline. The build writes its version and the SHA-256
// of each of its files below; a new build is a new cache, filled whole before it takes over,
// and the old one goes.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `undead-foundry-${VERSION}`;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), b => b.toString(16).padStart(2, '0')).join('');
}

async function isThisBuilds(name, response) {
  if (!response || !response.ok) return false;
  const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return hex(digest) === FILES[name];
}

// The page registers this worker once the game runs, so the browser's HTTP cache holds what it
// has just downloaded: a file is taken from there (under any address the page used for it)
// when its bytes are this build's, else downloaded again past that cache. A file that is not
// this build's even then (a server halfway through a new upload) fails the install: the
// build that serves now stays, and the next visit tries again.
async function take(name, addresses) {
  for (const address of addresses) {
    const held = await fetch(address, { cache: 'only-if-cached', mode: 'same-origin' }).catch(() => null);
    if (await isThisBuilds(name, held)) return held;
  }
  const fresh = await fetch(name, { cache: 'reload' });
  if (await isThisBuilds(name, fresh)) return fresh;
  throw new Error(`offline: ${name} on the server is not this build's (${fresh.status}); not installed`);
}

async function install() {
  const pages = (await self.clients.matchAll({ includeUncontrolled: true })).map(c => c.url.split('#')[0]);
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(Object.keys(FILES).map(async name => {
      const addresses = name === 'index.html' ? [...pages, './', name] : [name];
      await cache.put(name, await take(name, addresses));
    }));
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

self.addEventListener('install', event => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('undead-foundry-') && k !== CACHE)
      .map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// Files of this build come from its cache only, so a page never mixes two builds. The browser
// looks for a new sw.js on each visit; a new build is then installed beside this one and
// serves the next visit.
self.addEventListener('fetch', event => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  const path = url.pathname.slice(new URL(self.registration.scope).pathname.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, path)) return;
  event.respondWith(caches.open(CACHE).then(cache =>
    cache.match(path).then(hit => hit || fetch(event.request))));
});
