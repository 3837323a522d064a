// The page after one visit: its service worker keeps the page and the
// presentation, so that a second visit plays with the network cut (the
// server drops every connection), and a visit after a file has changed
// (hashes.txt says so) fetches that file and nothing else it kept.
// Usage: node offline_test.mjs WEB_BUILD
// Exit 77 (skipped) when the web build or chromium is missing.
import {createHash} from 'node:crypto';
import {cpSync, existsSync, readFileSync, readdirSync, symlinkSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {fail, openBrowser, skip, temporaryFolder} from './browser.mjs';

const build = resolve(process.argv[2] ?? '');
if (!existsSync(join(build, 'hashes.txt'))) skip(`no hashes.txt in the web build ${build} (make web)`);

// A copy of the build whose presentation, and so hashes.txt, can be changed.
const site = temporaryFolder('helix7-web-offline-');
for (const name of readdirSync(build))
    if (name !== 'data' && name !== 'hashes.txt') symlinkSync(join(build, name), join(site, name));
cpSync(join(build, 'data'), join(site, 'data'), {recursive: true, dereference: true});
cpSync(join(build, 'hashes.txt'), join(site, 'hashes.txt'));

const {page, console: messages, requests, setNetwork, address, close} = await openBrowser(site, 'helix7');
const playVisit = async what => {
    await page.goto(address);
    await page.waitForSelector('#box:not([hidden]) button', {timeout: 30000})
        .catch(() => fail(`${what}: no start-up box: ${messages.join(' | ')}`));
    await page.click('#box button[data-id="1"]');
    await page.waitForFunction(() => Module.helix7HeardFrame > 44100, {timeout: 60000})
        .catch(() => fail(`${what}: the show did not play a second: ${messages.join(' | ')}`));
};

try {
    await playVisit('the first visit');
    await page.waitForFunction(() => window.helix7Offline !== undefined, {timeout: 60000})
        .catch(() => fail('the service worker was not ready within 60 s of the show\'s start'));
    const offline = await page.evaluate(() => window.helix7Offline);
    if (offline !== 'ready') fail(`the service worker: ${offline}`);

    setNetwork(false);
    requests.length = 0;
    await playVisit('the visit without the network');
    console.log(`without the network the page played; it asked the network for ${[...new Set(requests)].join(', ')}`);

    // A changed script: listed anew in hashes.txt, fetched anew; nothing else is.
    setNetwork(true);
    const script = 'data/errortest.qms';
    const changed = readFileSync(join(site, script), 'utf8') + '# changed after the first visit\n';
    writeFileSync(join(site, script), changed);
    const hashes = readFileSync(join(site, 'hashes.txt'), 'utf8').replace(/^[0-9a-f]{64}(?=  data\/errortest\.qms$)/m,
        createHash('sha256').update(changed).digest('hex'));
    writeFileSync(join(site, 'hashes.txt'), hashes);
    requests.length = 0;
    await playVisit('the visit after a change');
    const kept = hashes.split('\n').map(line => line.slice(66)).filter(path => path && path !== script);
    const fetchedAgain = kept.filter(path => requests.includes(path));
    console.log(`after the change the page asked the network for ${[...new Set(requests)].join(', ')}`);
    if (!requests.includes(script)) fail(`the changed ${script} was not fetched again`);
    if (fetchedAgain.length) fail(`unchanged files were fetched again: ${fetchedAgain.join(', ')}`);
    const played = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/data/errortest.qms')));
    if (!played.endsWith('# changed after the first visit\n')) fail('the page played the script it kept, not the changed one');
    console.log('the page played offline after one visit, and fetched only the changed file after a change');
} finally {
    await close();
}
