// The player offline after one visit: every file of the page and of the
// presentation kept in the Cache API under its content's SHA-256, as
// hashes.txt beside the page lists them (sha256sum's lines: the hash, two
// spaces, the path from the page's folder). A visit with the network asks
// for hashes.txt alone; a file whose hash is kept is answered from the
// cache and never fetched, a changed one (a new hash) is fetched, checked
// against its hash and kept, and what no longer appears is dropped.
// Without the network the last hashes.txt kept stands.
importScripts('file_list.js');

const cacheName = 'helix7';
const manifestKey = new URL('hashes.txt', self.registration.scope).href;
let manifest = null;  // absolute URL without its query -> hash

// Only names inside the page's folder, at the addresses the page fetches
// them from (file_list.js, as for files.txt).
const parseManifest = text => {
    const lines = [];
    for (const line of text.split('\n')) {
        const match = line.match(/^([0-9a-f]{64}) [ *](.+)$/);
        if (match) lines.push({hash: match[1], path: match[2]});
    }
    const {files} = helix7FileList.read(lines.map(line => line.path).join('\n'), self.registration.scope);
    const addresses = new Map(files.map(file => [file.path, new URL(file.address, self.registration.scope).href]));
    const hashes = new Map();
    for (const {hash, path} of lines) if (addresses.has(path)) hashes.set(addresses.get(path), hash);
    return hashes;
};

const hashKey = hash => new URL(`sha256/${hash}`, self.registration.scope).href;

const sha256 = async bytes => [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))]
    .map(byte => byte.toString(16).padStart(2, '0')).join('');

// The manifest fresh from the network when it can be had, else the one kept.
async function loadManifest(fresh) {
    const cache = await caches.open(cacheName);
    if (fresh) {
        try {
            const response = await fetch(manifestKey, {cache: 'no-store'});
            if (response.ok) {
                manifest = parseManifest(await response.clone().text());
                await cache.put(manifestKey, response);
                return manifest;
            }
        } catch (error) {
            // Offline: the kept one below.
        }
    }
    if (!manifest) {
        const kept = await cache.match(manifestKey);
        manifest = kept ? parseManifest(await kept.text()) : new Map();
    }
    return manifest;
}

// The file's response from the network, kept when its bytes have the hash.
async function fetchAndKeep(cache, url, hash, mode) {
    const response = await fetch(url, {cache: mode});
    if (!response.ok) return response;
    const bytes = await response.clone().arrayBuffer();
    if (await sha256(bytes) === hash) await cache.put(hashKey(hash), response.clone());
    return response;
}

async function answer(request) {
    const url = new URL(request.url);
    url.search = '';
    url.hash = '';
    if (url.href === self.registration.scope) url.href = new URL('index.html', self.registration.scope).href;
    const hashes = await loadManifest(request.mode === 'navigate');
    const hash = hashes.get(url.href);
    if (!hash) return fetch(request);
    const cache = await caches.open(cacheName);
    const kept = await cache.match(hashKey(hash));
    if (kept) return kept;
    return fetchAndKeep(cache, url.href, hash, 'no-cache');
}

// Keeps only what the manifest lists.
async function dropUnlisted() {
    const cache = await caches.open(cacheName);
    const wanted = new Set([...(await loadManifest(false)).values()].map(hashKey));
    wanted.add(manifestKey);
    for (const request of await cache.keys()) if (!wanted.has(request.url)) await cache.delete(request);
}

// Installed after the show has started: each file, which the visit has just
// fetched, is taken from the browser's own cache where it still is there.
self.addEventListener('install', event => event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    for (const [url, hash] of await loadManifest(true)) {
        if (await cache.match(hashKey(hash))) continue;
        await fetchAndKeep(cache, url, hash, 'force-cache');
        if (!(await cache.match(hashKey(hash)))) await fetchAndKeep(cache, url, hash, 'no-cache');
        // Not kept: the page could not play offline, so this worker is not installed.
        if (!(await cache.match(hashKey(hash)))) throw new Error(`${url} is not as hashes.txt says`);
    }
    await self.skipWaiting();
})()));

self.addEventListener('activate', event => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', event => {
    if (event.request.method !== 'GET' || !event.request.url.startsWith(self.registration.scope)) return;
    const answered = answer(event.request);
    event.respondWith(answered);
    if (event.request.mode === 'navigate') event.waitUntil(answered.then(dropUnlisted, () => {}));
});
