// The page's offline copy: its files, kept in a cache named after the build
// at the first visit, served from there at every later one (with no network
// too). A new build has a new worker (its cache name changes with any file),
// which the browser finds at the next visit; it takes over at once and
// drops the caches of older builds.
'use strict';
const CACHE = 'life-@BUILD@';
const FILES = [
  './',
  @FILES@
];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(n => n.startsWith('life-') && n !== CACHE).map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's own files from the cache (the address's query, the program's
// options, does not make another page); anything else from the network.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(request, {ignoreSearch: true}))
    .then(hit => hit || fetch(request)));
});
