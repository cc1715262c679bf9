// The page's offline copy: its files, kept in a cache named after the build
// at the first visit, served from there at every later one (with no network
// too). A new build has a new worker (its cache name changes with any file),
// which the browser finds at the next visit; it takes over at once and
// drops the caches of older builds.
'use strict';
const CACHE = 'life-@BUILD@';
// Each file with its size in bytes: a download cut short that the browser
// takes for the whole file is not kept (the install fails, and is tried
// again at the next visit).
const FILES = [
  @FILES@
];

// A file is taken as the browser has it (a copy it checks with the server
// is not sent again) and, where that copy is short, once more from the
// server itself.
async function keep(cache, [name, size]) {
  for (const mode of ['no-cache', 'reload']) {
    const response = await fetch(name, {cache: mode});
    const bytes = await response.arrayBuffer();
    if (response.ok && bytes.byteLength === size)
      return cache.put(name, new Response(bytes, {headers: response.headers}));
    if (mode === 'reload')
      throw new Error(`${name}: ${bytes.byteLength} bytes received of ${size} (answer ${response.status})`);
  }
}

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => Promise.all(FILES.map(file => keep(cache, file))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(n => n.startsWith('life-') && n !== CACHE).map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's own files from the cache (the address's query, the program's
// options, does not make another page); anything else from the network, and
// so is what the page asks for anew (a file fetched again after a failure).
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.cache === 'reload' || request.cache === 'no-store') return;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(request, {ignoreSearch: true}))
    .then(hit => hit || fetch(request)));
});
