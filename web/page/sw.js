// The page's service worker: keeps this build's files so the game starts without a network, and
// replaces them when a new build is served (the cache is named after the build's files).
const CACHE = "fabricdash-@BUILD@";
const FILES = ["./", "index.html", "fabricdash-page.js", "fabricdash.js", "fabricdash.wasm", "fabricdash.data",
  "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("fabricdash-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's query (?seed= and the like) names the same files.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: request.mode === "navigate"}))
    .then((hit) => hit || fetch(request)));
});
