// The page reads files.txt as someone else's file: a line that leaves the
// page's folder ("../x", "/x"), names another host ("//host/x") or a URL
// ("http://...") is refused with a message in the page and never requested,
// from the page's server or any other; the files listed rightly still play.
// The show is served at /show/ with a file beside it that "../" and "/"
// would reach, and a second server on another port stands for another host.
// Usage: node file_list_test.mjs WEB_BUILD
// Exit 77 (skipped) when the web build or chromium is missing.
import {createServer} from 'node:http';
import {existsSync, mkdirSync, readFileSync, readdirSync, statSync, symlinkSync, writeFileSync} from 'node:fs';
import {extname, join, normalize, relative, resolve} from 'node:path';
import {launchChromium} from './cdp.mjs';
import {fail, skip, temporaryFolder} from './browser.mjs';

const build = resolve(process.argv[2] ?? '');
if (!existsSync(join(build, 'helix7.js')) || !existsSync(join(build, 'file_list.js')))
    skip(`no helix7 in the web build ${build} (make web)`);
const chromium = '/usr/bin/chromium';
if (!existsSync(chromium)) skip(`no ${chromium}`);

// A server of `root` that keeps every path asked for.
async function logged(root) {
    const asked = [];
    const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        asked.push(path);
        const file = normalize(join(root, path));
        if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[extname(file)] ?? 'application/octet-stream'});
        response.end(readFileSync(file));
    });
    await new Promise(done => server.listen(0, '127.0.0.1', done));
    return {asked, port: server.address().port, close: () => server.close()};
}

const root = temporaryFolder('helix7-file-list-');
const show = join(root, 'show');
mkdirSync(show);
for (const file of ['index.html', 'mp3_pieces.js', 'file_list.js', 'helix7.js', 'helix7.wasm'])
    symlinkSync(join(build, file), join(show, file));
symlinkSync(join(build, 'data'), join(show, 'data'));
writeFileSync(join(root, 'secret.txt'), 'the server owner\'s file');
const listFiles = folder => readdirSync(folder, {recursive: true})
    .filter(name => statSync(join(folder, name)).isFile()).map(name => `data/${relative(folder, join(folder, name))}`);

const page = await logged(root);
const other = await logged(root);
const hostile = ['../secret.txt', '/secret.txt', `//127.0.0.1:${other.port}/secret.txt`,
                 `http://127.0.0.1:${other.port}/secret.txt`, 'data/../../secret.txt', 'file:///etc/passwd'];
writeFileSync(join(show, 'files.txt'), [...hostile, ...listFiles(join(build, 'data'))].join('\n') + '\n');

const browser = await launchChromium(chromium, ['--headless=new', '--no-sandbox', '--use-gl=angle',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'])
    .catch(error => fail(error.message));
try {
    const tab = await browser.newPage();
    await tab.goto(`http://127.0.0.1:${page.port}/show/index.html`);
    await tab.waitForSelector('#box:not([hidden]) button', {timeout: 60000})
        .catch(() => fail('the listed files did not play: no start-up box within 60 s'));
    const said = await tab.$eval('#messages', node => node.textContent);
    hostile.forEach((line, index) => {
        if (!said.includes(`helix7: files.txt line ${index + 1}: "${line}": `))
            fail(`the page does not say it refused "${line}": ${said}`);
    });
    // The browser asks for the site's icon by itself.
    const outside = page.asked.filter(path => !path.startsWith('/show/') && path !== '/favicon.ico');
    if (outside.length > 0) fail(`the page asked its server for ${outside.join(', ')}`);
    if (other.asked.length > 0) fail(`the page asked another host for ${other.asked.join(', ')}`);
    console.log(`refused ${hostile.length} lines, requested ${page.asked.length} paths, all in /show/`);
} finally {
    await browser.close();
    page.close();
    other.close();
}
