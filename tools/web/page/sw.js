// The game's service worker: the page and the game (script, WebAssembly, preloaded data, icons) are
// cached at install, so the game starts without a network after the first visit; scene bundles are
// cached as they are first fetched. A new build has a new cache name and replaces the old cache.
const CACHE = 'seekcozy-@VERSION@';
const CORE = @CORE@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('seekcozy-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const isBundle = new URL(request.url).pathname.includes('/bundles/');
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((hit) => {
      if (hit) return hit;
      return fetch(request).then((response) => {
        if (response.ok && isBundle) cache.put(request, response.clone());
        return response;
      });
    })));
});
