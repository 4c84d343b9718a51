// The game's service worker: the page and the game (script, WebAssembly, preloaded data, icons) are
// cached at install, so the game starts without a network after the first visit. Scene bundles are
// cached as they are fetched, and ahead of time: at each level start the game names the bundles of
// that level and the next ones, the worker fetches those it lacks and drops every other bundle, so
// the cache holds the bundles of at most MAX_BUNDLES levels. A new build has a new cache name (a hash
// of all its files, which carry content hashes in their names) and replaces the old cache whole.
const CACHE = 'seekcozy-@VERSION@';
const CORE = @CORE@;
// The level being played and the three after it; one more may come in on its own before the next
// level start trims the cache.
const MAX_BUNDLES = 5;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('seekcozy-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

function isBundle(url) {
  const u = new URL(url, self.location.href);
  return u.origin === self.location.origin && u.pathname.includes('/bundles/');
}

async function bundleKeys(cache) {
  return (await cache.keys()).filter((request) => isBundle(request.url));
}

// Keeps the named bundles (fetching the missing ones unless told not to) and drops the others.
// Offline, a fetch fails and the rest wait for the next level start.
async function keepBundles(urls, fetchMissing) {
  const cache = await caches.open(CACHE);
  const wanted = urls.filter(isBundle).slice(0, MAX_BUNDLES - 1).map((u) => new URL(u, self.location.href).href);
  for (const request of await bundleKeys(cache)) {
    if (!wanted.includes(request.url)) await cache.delete(request);
  }
  if (!fetchMissing) return;
  for (const url of wanted) {
    if (await cache.match(url)) continue;
    try {
      const response = await fetch(url);
      if (response.ok) await cache.put(url, response);
    } catch (e) {
      return;
    }
  }
}

self.addEventListener('message', (event) => {
  const message = event.data;
  if (!message || message.type !== 'keep-bundles' || !Array.isArray(message.urls)) return;
  const urls = message.urls.filter((u) => typeof u === 'string').slice(0, 16);
  event.waitUntil(keepBundles(urls, message.fetch !== false).catch((e) => console.warn(`seekcozy sw: ${e}`)));
});

// A bundle fetched on its own (before the game named it) is cached too; past MAX_BUNDLES the oldest go.
async function putBundle(cache, request, response) {
  await cache.put(request, response);
  const keys = await bundleKeys(cache);
  for (let i = 0; i + MAX_BUNDLES < keys.length; i++) await cache.delete(keys[i]);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const bundle = isBundle(request.url);
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((hit) => {
      if (hit) return hit;
      // Offline, the fetch fails and the page hears of a network error (never a made-up answer), so
      // the game asks for the network instead of calling its files damaged.
      return fetch(request).then((response) => {
        if (response.ok && bundle) {
          event.waitUntil(putBundle(cache, request, response.clone())
            .catch((e) => console.warn(`seekcozy sw: bundle not kept for offline play: ${e}`)));
        }
        return response;
      });
    })));
});
