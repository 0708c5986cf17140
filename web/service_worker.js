// Keeps the site's files so that the game starts and plays without a network. Each request
// goes to the network first, so a new build arrives at once, and falls back to the kept copy;
// the record server's POSTs are not touched.
"use strict";

const CACHE = "skylanes-site";
const FILES = ["./", "index.html", "skylanes.css", "page.js", "skylanes.js", "skylanes.wasm",
               "DejaVuSans.ttf", "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, {ignoreSearch: true})));
});
