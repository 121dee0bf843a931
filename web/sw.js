// The service worker: keeps this build's files in a cache of its own, so a later visit starts
// with no network. kBuild and kFiles are written above this by web/stamp-worker.py: a hash of
// the files and their names. A new build's worker fills its own cache while the old one still
// serves; the page lets it take over before the game's files are asked for (page.js), and the
// old caches go when it does. ('use strict' comes first, with them.)
const kCache = 'gearyard-' + kBuild;

self.addEventListener('install', (event) => {
  // Through the HTTP cache with a revalidation: right after a first visit the server only
  // answers "not modified", and what is kept is what the browser decoded (.br and .gz alike).
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('gearyard-') && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// The page's address may carry options (?lang=zh): it is still index.html.
const kNames = new Set(kFiles.map((file) => new URL(file, self.registration.scope).pathname));
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || !kNames.has(url.pathname)) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(request, { ignoreSearch: true, ignoreVary: true }))
    .then((kept) => kept || fetch(request)));
});
