// Keeps one build's files for playing offline. The build writes its version and file list
// below; a new build is a new cache, filled whole before it takes over, and the old one goes.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `undead-foundry-${VERSION}`;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(f => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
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
  if (!FILES.includes(path)) return;
  event.respondWith(caches.open(CACHE).then(cache =>
    cache.match(path).then(hit => hit || fetch(event.request))));
});
