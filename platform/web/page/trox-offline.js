// The page's service worker: every file of the site it fetches is kept, so that a second visit
// plays with the network off. The network comes first (a site updated on its host is seen at
// once, and its data files always match its data/index.txt); what is kept answers when the
// network does not.
'use strict';

const Keep = 'trox-site';

self.addEventListener('install', (event) => {
  // The whole site is kept at once (mostly from the browser's cache: the page has just fetched
  // it), since what a page fetches before its service worker runs does not pass through it.
  event.waitUntil((async () => {
    const cache = await caches.open(Keep);
    const index = await fetch('data/index.txt');
    const data = (await index.text()).split('\n').map((line) => line.split(' ')[0])
      .filter((name) => /^[A-Za-z0-9._-]+$/.test(name)).map((name) => 'data/' + name);
    await cache.put('data/index.txt', await fetch('data/index.txt'));
    // The program as the page fetches it: gzipped where the browser unpacks it.
    const program = typeof DecompressionStream === 'function' ? 'trox.wasm.gz' : 'trox.wasm';
    await cache.addAll([
      './', 'trox-page.css', 'trox-address.js', 'trox.js', program, 'trox-page.js',
      'trox-audio.js', 'scenes.txt', 'manifest.webmanifest', 'icon-32.png', 'icon-192.png',
      ...data,
    ]);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(Keep);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (error) {
      const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
      if (kept) return kept;
      throw error;
    }
  })());
});
