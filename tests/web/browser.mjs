// What the browser tests share: skipping (exit 77) where the web build or
// chromium is missing, a server for the web build's folder (a page name may
// stand for index.html running another program), and headless Chromium
// (driven by cdp.mjs) with software WebGL and sound without a gesture.
import {createServer} from 'node:http';
import {existsSync, mkdtempSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import {launchChromium} from './cdp.mjs';

export const skip = reason => {
    console.log(`SKIP: ${reason}`);
    process.exit(77);
};
export const fail = reason => {
    console.error(`FAIL: ${reason}`);
    process.exit(1);
};

// A new folder under the system's temporary one, removed however the test ends.
export const temporaryFolder = prefix => {
    const folder = mkdtempSync(join(tmpdir(), prefix));
    process.on('exit', () => rmSync(folder, {recursive: true, force: true}));
    return folder;
};

const chromium = '/usr/bin/chromium';
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.txt': 'text/plain'};

// `pages` maps a page name to the program index.html runs there instead of helix7.
export async function openBrowser(folder, program, pages = {}) {
    if (!folder || !existsSync(join(folder, `${program}.js`)) || !existsSync(join(folder, 'files.txt')))
        skip(`no ${program} in the web build ${folder} (make web)`);
    if (!existsSync(chromium)) skip(`no ${chromium}`);
    const root = normalize(folder);
    const server = createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) || 'index.html';
        if (pages[name]) {
            const page = readFileSync(join(root, 'index.html'), 'utf8').replace('helix7.js', `${pages[name]}.js`);
            response.writeHead(200, {'Content-Type': 'text/html'}).end(page);
            return;
        }
        const file = normalize(join(root, name));
        if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[extname(file)] ?? 'application/octet-stream'});
        response.end(readFileSync(file));
    });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    const browser = await launchChromium(chromium, [
        '--headless=new', '--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--autoplay-policy=no-user-gesture-required']).catch(error => fail(error.message));
    const page = await browser.newPage();
    const console = [];
    page.on('console', text => console.push(text));
    page.on('pageerror', text => console.push(`page error: ${text}`));
    return {
        page,
        console,
        address: `http://127.0.0.1:${server.address().port}/`,
        close: async () => {
            await browser.close();
            server.closeAllConnections();
            server.close();
        },
    };
}
