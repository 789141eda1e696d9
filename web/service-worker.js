// SPDX-FileCopyrightText: 2026 The SHOALWARD developers
// SPDX-License-Identifier: MIT
//
// The page's service worker: it keeps the page's files in a cache of this
// version's own name and serves them from there, so that after one visit the
// page starts and plays with no network. web/offline.py fills in the list
// below at every build; the file keeps its name for ever, so that the browser,
// which compares the worker's bytes on every visit, finds each new version.
//
// A new version installs beside the one in charge and waits: the page offers
// it between rounds and tells it when to take over (web/offline.js). Once in
// charge it deletes the caches of the versions before it, in its own folder.
'use strict';

const OFFLINE = null; // the build fills in the list (web/offline.py)

// Caches are the origin's, not the folder's: the name holds the folder, so
// that two copies of the page on one host keep to their own.
const PREFIX = 'shoalward ' + self.registration.scope + ' ';
const CACHE = PREFIX + OFFLINE.version;

function address(name) {
  return new URL(name, self.registration.scope).href;
}

// One file exactly as this version has it (its digest checked): first from the
// browser's own cache, which on a first visit holds what the page has just
// downloaded and on an update every file the update did not change, else from
// the host. A file of other bytes (the host half way through a publication)
// fails the install; the browser tries again on a later visit.
async function fetchExact(name, digest) {
  let last = null;
  for (const mode of ['force-cache', 'no-cache']) {
    try {
      const response = await fetch(address(name), {cache: mode, integrity: digest, credentials: 'same-origin'});
      if (response.ok) return response;
      last = new Error(name + ': ' + response.status);
    } catch (e) {
      last = e;
    }
  }
  throw last;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(Object.keys(OFFLINE.files).map(async (name) => {
      if (await cache.match(address(name))) return; // kept by an install that was cut short
      await cache.put(address(name), await fetchExact(name, OFFLINE.files[name]));
    }));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page asks a waiting version to take over: the player chose it, or the
// page starts anew (web/offline.js). The worker stays up until it has.
self.addEventListener('message', (event) => {
  if (event.data && event.data.shoalward === 'take over') event.waitUntil(self.skipWaiting());
});

// The page's files come from this version's cache, whatever query an address
// carries (a link with a tracking query must not miss the cache); the folder's
// own address is the page. Anything else goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const scope = self.registration.scope;
  if (!url.href.startsWith(scope)) return;
  const rest = url.href.slice(scope.length);
  let name = null;
  if (request.mode === 'navigate' && (rest === '' || rest === OFFLINE.page)) {
    name = OFFLINE.page;
  } else if (Object.prototype.hasOwnProperty.call(OFFLINE.files, rest)) {
    name = rest;
  }
  if (name === null) return;
  event.respondWith((async () => {
    const cached = await (await caches.open(CACHE)).match(address(name));
    return cached || fetch(request); // this version's install has not finished
  })());
});
