// Keeps the game's files in the browser, so the page opens and plays without
// a network. Each build has its own version (a hash of its files): a new
// build served brings a new worker, which fills a cache of its own and then
// drops the older ones. The files are asked of the server again on install
// (a copy the browser already holds is only checked, not downloaded twice).
const VERSION = '@SITE_VERSION@';
const FILES = [@SITE_FILES@];
const CACHE = 'wakeline-' + VERSION;

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE)
    .then(function (cache) { return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); })); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys()
    .then(function (keys) {
      return Promise.all(keys.filter(function (k) { return k.startsWith('wakeline-') && k !== CACHE; })
        .map(function (k) { return caches.delete(k); }));
    })
    .then(function () { return self.clients.claim(); }));
});

// The kept copy first (the address's options do not matter); what is not
// kept (the intro clip) from the network, kept once it came.
self.addEventListener('fetch', function (e) {
  if (e.request.method !== 'GET' || new URL(e.request.url).origin !== location.origin) return;
  e.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(e.request, { ignoreSearch: true }).then(function (hit) {
      if (hit) return hit;
      return fetch(e.request).then(function (response) {
        if (response.ok) cache.put(e.request, response.clone());
        return response;
      });
    });
  }));
});
