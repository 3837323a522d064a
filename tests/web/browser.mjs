// What the browser tests share: skipping (exit 77) where the web build or
// chromium is missing, a server for the web build's folder (a page name may
// stand for index.html running another program; it logs what it was asked
// for and can be cut off like a network), and headless Chromium (driven by
// cdp.mjs) with software WebGL and sound without a gesture.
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

// What every page the tests open has besides its own: the canvas's pixels as
// the viewer sees them (RGBA, rows from the top), and the share of pixels
// that are the paused console's backdrop (dark blue, to dark cyan at one corner).
const pageHelpers = `
window.helix7CanvasPixels = () => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    return {width: copy.width, height: copy.height, data: context.getImageData(0, 0, copy.width, copy.height).data};
};
window.helix7BackdropShare = pixels => {
    let backdrop = 0;
    for (let i = 0; i < pixels.length; i += 4)
        if (pixels[i] <= 10 && pixels[i + 1] <= 45 && pixels[i + 2] >= 12 && pixels[i + 2] <= 90 &&
            pixels[i + 2] >= pixels[i + 1]) ++backdrop;
    return backdrop / (pixels.length / 4);
};`;

// The share of the pixels of two RGB pictures of one size of which some
// channel differs by more than `tolerance`.
export const shareOff = (a, b, tolerance) => {
    let off = 0;
    for (let i = 0; i < a.length; i += 3)
        if (Math.abs(a[i] - b[i]) > tolerance || Math.abs(a[i + 1] - b[i + 1]) > tolerance ||
            Math.abs(a[i + 2] - b[i + 2]) > tolerance)
            ++off;
    return off / (a.length / 3);
};

// What the server was asked for (paths), and whether it answers at all:
// cut off, it drops each connection unanswered, as a missing network does.

// `pages` maps a page name to the program index.html runs there instead of helix7.
export async function openBrowser(folder, program, pages = {}) {
    if (!folder || !existsSync(join(folder, `${program}.js`)) || !existsSync(join(folder, 'files.txt')))
        skip(`no ${program} in the web build ${folder} (make web)`);
    if (!existsSync(chromium)) skip(`no ${chromium}`);
    const root = normalize(folder);
    const requests = [];
    let cutOff = false;
    const server = createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) || 'index.html';
        requests.push(name);
        if (cutOff) {
            request.socket.destroy();
            return;
        }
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
    await page.send('Page.addScriptToEvaluateOnNewDocument', {source: pageHelpers});
    const console = [];
    page.on('console', text => console.push(text));
    page.on('pageerror', text => console.push(`page error: ${text}`));
    return {
        page,
        console,
        requests,
        setNetwork: on => {
            cutOff = !on;
            if (cutOff) server.closeAllConnections();
        },
        address: `http://127.0.0.1:${server.address().port}/`,
        close: async () => {
            await browser.close();
            server.closeAllConnections();
            server.close();
        },
    };
}
