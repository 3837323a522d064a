// The page's capture mode against the desktop's: the same 30 times of the
// sample show drawn in headless Chromium (WebGL through the OpenGL ES 2.0
// layer) and by `h7 capture` through the layer on the desktop's ES 2.0
// context and through the system's OpenGL. A frame matches when at most 1%
// of its pixels differ by more than 16 in some channel; a frame beyond that
// must have its difference explained (explainMiss).
// Usage: node capture_test.mjs WEB_BUILD H7 PRESENTATION_DIR
// Exit 77 (skipped) when the web build or chromium is missing.
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {fail, openBrowser, shareOff, temporaryFolder} from './browser.mjs';

const [folder, h7, presentation] = process.argv.slice(2);
const times = Array.from({length: 30}, (_, i) => 3000 + i * 6000 + (i * 137) % 1000);
const tolerance = 16, allowedShare = 0.01, allowedEdgeShare = 0.006;
const percent = share => `${(share * 100).toFixed(3)}%`;

const readPpm = path => {
    const bytes = readFileSync(path);
    const header = bytes.toString('latin1', 0, 32).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    if (!header) fail(`${path} is not a binary PPM`);
    return {width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length)};
};

// The share of pixels that no pixel of the other frame within one pixel
// matches within the tolerance: what is left of a difference once edges
// placed one pixel apart (each rasterizer rounds lines and edges its own
// way) are taken out.
const shareOffBeyondNeighbours = (a, b, width, height) => {
    let off = 0;
    const near = (i, j) => Math.abs(a[i] - b[j]) <= tolerance && Math.abs(a[i + 1] - b[j + 1]) <= tolerance &&
                           Math.abs(a[i + 2] - b[j + 2]) <= tolerance;
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x) {
            const i = (y * width + x) * 3;
            let matched = false;
            for (let dy = -1; dy <= 1 && !matched; ++dy)
                for (let dx = -1; dx <= 1 && !matched; ++dx) {
                    const nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height) matched = near(i, (ny * width + nx) * 3);
                }
            if (!matched) ++off;
        }
    return off / (width * height);
};

// Why a frame over the limit differs: edges one pixel apart (lines and
// polygon edges, which SwiftShader and llvmpipe each round their own way)
// are explained; against the system's OpenGL, so is what the desktop's
// ES 2.0 frame differs by as well (the layer's own differences).
let desktopEs2 = null;
const beyondOnePixel = (a, b, width, height) =>
    Math.max(shareOffBeyondNeighbours(a, b, width, height), shareOffBeyondNeighbours(b, a, width, height));
const explainMiss = (name, web, desktop, width, height) => {
    const beyond = beyondOnePixel(web, desktop, width, height);
    const layer = name === 'gl' ? beyondOnePixel(desktopEs2, desktop, width, height) : 0;
    return {explained: beyond <= layer + allowedEdgeShare,
            explanation: `${percent(beyond)} beyond one pixel` +
                         (name === 'gl' ? `, the desktop's ES 2.0 frame ${percent(layer)}` : '')};
};

const {page, console: messages, address, close} = await openBrowser(folder, 'helix7_capture');
const work = temporaryFolder('helix7-web-capture-');
try {
    const desktop = {};
    for (const [name, renderer] of [['es2', ['--renderer', 'es2']], ['gl', []]]) {
        execFileSync(h7, ['capture', '-C', presentation, '--at', times.join(','), '--frames', join(work, name),
                          ...renderer], {stdio: ['ignore', 'ignore', 'inherit'],
                                         env: {...process.env, SDL_AUDIODRIVER: 'dummy'}});
        desktop[name] = time => readPpm(join(work, name, `${String(time).padStart(7, '0')}.ppm`));
    }

    await page.goto(`${address}?capture=${times.join(',')}`);
    await page.waitForFunction(() => window.helix7CaptureEnd !== undefined, {timeout: 300000, polling: 500})
        .catch(() => fail(`the page's capture did not end within 300 s: ${messages.join(' | ')}`));
    const status = await page.evaluate(() => window.helix7CaptureEnd);
    if (status !== 0) fail(`the page's capture ended with ${status}: ${messages.join(' | ')}`);
    const frames = await page.evaluate(() => window.helix7Frames.map(frame => frame.timeMs));
    if (frames.length !== times.length) fail(`the page drew ${frames.length} frames, not ${times.length}`);

    const misses = [];
    for (let i = 0; i < frames.length; ++i) {
        const time = frames[i];
        const web = await page.evaluate(index => {
            const {width, height, rgb} = window.helix7Frames[index];
            let text = '';
            for (let at = 0; at < rgb.length; at += 0x8000) text += String.fromCharCode(...rgb.subarray(at, at + 0x8000));
            return {width, height, rgb: btoa(text)};
        }, i);
        const webRgb = Buffer.from(web.rgb, 'base64');
        const line = [`${time} ms:`];
        desktopEs2 = desktop.es2(time).rgb;
        for (const name of ['es2', 'gl']) {
            const frame = desktop[name](time);
            if (frame.width !== web.width || frame.height !== web.height)
                fail(`${time} ms: the page drew ${web.width}x${web.height}, ${name} ${frame.width}x${frame.height}`);
            const share = shareOff(webRgb, frame.rgb, tolerance);
            line.push(`${name} ${percent(share)}`);
            if (share <= allowedShare) continue;
            const miss = explainMiss(name, webRgb, frame.rgb, web.width, web.height);
            line.push(`(${miss.explanation})`);
            if (!miss.explained) misses.push(`${time} ms against ${name}: ${percent(share)}, ${miss.explanation}`);
        }
        console.log(line.join(' '));
    }
    if (misses.length) fail(`frames off by more than 16 in over 1% of their pixels: ${misses.join(', ')}`);
    console.log(`all ${frames.length} frames match the desktop's, or differ only as explained above`);
} finally {
    await close();
}
