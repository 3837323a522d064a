// What the browser tests share: skipping (exit 77) where the web build,
// chromium or puppeteer-core is missing, a server for the web build's folder
// (a page name may stand for index.html running another program), and
// headless Chromium with software WebGL and sound without a gesture.
import {createServer} from 'node:http';
import {existsSync, readFileSync, statSync} from 'node:fs';
import {extname, join, normalize} from 'node:path';

export const skip = reason => {
    console.log(`SKIP: ${reason}`);
    process.exit(77);
};
export const fail = reason => {
    console.error(`FAIL: ${reason}`);
    process.exit(1);
};

const chromium = '/usr/bin/chromium';
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.txt': 'text/plain'};

// `pages` maps a page name to the program index.html runs there instead of helix7.
export async function openBrowser(folder, program, pages = {}) {
    if (!folder || !existsSync(join(folder, `${program}.js`)) || !existsSync(join(folder, 'files.txt')))
        skip(`no ${program} in the web build ${folder} (make web)`);
    if (!existsSync(chromium)) skip(`no ${chromium}`);
    let puppeteer;
    try {
        puppeteer = (await import('puppeteer-core')).default;
    } catch {
        skip('puppeteer-core is not installed (npm install in tests/web)');
    }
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
    const browser = await puppeteer.launch({
        executablePath: chromium,
        headless: 'new',
        args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
               '--autoplay-policy=no-user-gesture-required'],
    });
    const page = await browser.newPage();
    const console = [];
    page.on('console', message => console.push(message.text()));
    page.on('pageerror', error => console.push(`page error: ${error}`));
    return {
        page,
        console,
        address: `http://127.0.0.1:${server.address().port}/`,
        close: async () => {
            await browser.close();
            server.close();
        },
    };
}
