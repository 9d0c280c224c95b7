// The service worker: keeps a copy of the whole build, so the game starts with no network
// after the first visit. The cache is named after the build (a digest of its files,
// written in when the build is made), so a new build is taken whole on its first visit
// and the old copy is dropped once the new one is active.
//
// The page registers the worker once the game has started, when the browser's own cache
// already holds every file the page fetched: the copy is made from there (no second
// download), and each file is checked against the build's digest of it, so a file the
// browser kept from an older build is fetched afresh instead.
'use strict';
var CACHE = 'winery-@WINERY_BUILD@';
var DIGESTS = JSON.parse('@WINERY_DIGESTS@');
var FILES = ['./', 'index.html', 'app.js', 'winery.js', 'winery.wasm', 'winery.data', 'manifest.webmanifest',
             'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png'];

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return ('0' + b.toString(16)).slice(-2); }).join('');
}

// The response for `file` whose body is this build's: from the browser's cache when it
// matches the digest, else from the network.
function fetchChecked(file) {
  var want = DIGESTS[file === './' ? 'index.html' : file];
  return fetch(file, { cache: 'force-cache' }).then(function (response) {
    if (!response.ok || !want) return response.ok ? response : fetch(file, { cache: 'reload' });
    return response.clone().arrayBuffer().then(function (body) {
      return crypto.subtle.digest('SHA-256', body);
    }).then(function (digest) {
      return hex(digest) === want ? response : fetch(file, { cache: 'reload' });
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (f) {
      return fetchChecked(f).then(function (response) {
        if (!response.ok) throw new Error(f + ': ' + response.status);
        return cache.put(f, response);
      });
    }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('winery-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The build's own files from the copy (the page with any query string is the page);
// anything else from the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    var key = request.mode === 'navigate' ? './' : request;
    return cache.match(key, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
