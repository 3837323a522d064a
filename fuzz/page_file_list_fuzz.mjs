// Fuzz target for the page's reading of files.txt (platform/web/file_list.js),
// run by Node.js as the page runs it in a browser: listings made by mutating
// seeds and each other, and the property that every address the page would
// fetch lies inside the page's folder on the page's own server, as the
// WHATWG URL standard (Node's URL, the browser's) resolves it.
// Usage: node page_file_list_fuzz.mjs SECONDS CORPUS_DIR ARTIFACT_PREFIX
// Prints the executions; a listing that breaks the property is written to
// ARTIFACT_PREFIX-crash-N and ends the run with status 1.
import {existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';

const [seconds, corpus, artifacts] = [Number(process.argv[2] ?? 10), process.argv[3], process.argv[4]];
const fileList = createRequire(import.meta.url)('../platform/web/file_list.js');
const page = 'https://show.example/folder/index.html';
const folder = new URL('.', page);

const seeds = ['data/errortest.qms\ndata/1.mp3\n', '../x\n', '/x\n', '//host/x\n', 'http://host/x\n',
               'data\\..\\..\\x\n', 'data/%2e%2e/%2e%2e/x\n', 'a/b/../../../x\n', 'file:x\n', 'data:text/plain,x\n',
               '.%2e/x\n', 'data/x?y#z\n', ' \t../x\r\n', 'C:\\x\n', '\u2025/x\n', 'a/./b/.././../c\n'];
const pieces = ['..', '.', '/', '\\', '%2e', '%2f', '%5c', ':', '?', '#', '\n', 'data', 'x', '//', 'http:', '%', '\t',
                '\u3002', '\uff0e', '\u2024'];
if (corpus) {
    mkdirSync(corpus, {recursive: true});
    for (const name of readdirSync(corpus)) seeds.push(readFileSync(join(corpus, name), 'utf8'));
}

const pick = list => list[Math.floor(Math.random() * list.length)];
function mutate(text) {
    const at = Math.floor(Math.random() * (text.length + 1));
    switch (Math.floor(Math.random() * 4)) {
    case 0: return text.slice(0, at) + pick(pieces) + text.slice(at);
    case 1: return text.slice(0, at) + text.slice(at + 1 + Math.floor(Math.random() * 4));
    case 2: return text.slice(0, at) + String.fromCharCode(Math.floor(Math.random() * 0x3000)) + text.slice(at);
    default: return text.slice(0, at) + pick(seeds).slice(0, 20) + text.slice(at);
    }
}

// What is wrong with the page's reading of `listing`, or ''.
function broken(listing) {
    const {files, refused} = fileList.read(listing, page);
    const lines = listing.split('\n').filter(line => line.trim() !== '').length;
    if (files.length + refused.length !== lines) return 'a line was neither fetched nor refused';
    for (const file of files) {
        const url = new URL(file.address, folder);
        if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname))
            return `"${file.path}" is fetched from ${url.href}`;
        if (url.search !== '' || url.hash !== '') return `"${file.path}" is fetched with a query or fragment`;
    }
    return '';
}

let executions = 0;
const end = Date.now() + seconds * 1000;
while (Date.now() < end) {
    let listing = pick(seeds);
    for (let n = 1 + Math.floor(Math.random() * 4); n > 0; --n) listing = mutate(listing);
    ++executions;
    const why = broken(listing);
    if (why) {
        const artifact = `${artifacts ?? 'page_file_list'}-crash-${executions}`;
        writeFileSync(artifact, listing);
        console.log(`page_file_list: ${why}; the listing is in ${artifact}`);
        console.log(`stat::number_of_executed_units: ${executions}`);
        process.exit(1);
    }
    if (executions % 1000 === 0 && seeds.length < 5000) seeds.push(listing);
}
if (corpus && !existsSync(join(corpus, 'seed-page'))) writeFileSync(join(corpus, 'seed-page'), seeds[0]);
console.log(`stat::number_of_executed_units: ${executions}`);
