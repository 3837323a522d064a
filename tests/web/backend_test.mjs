// The web backend in headless Chromium (backend_probe.cpp in a page like the
// player's): the start-up box answered "ok" and "cancel", the WebGL canvas
// presenting frames, keys arriving as the engine's key codes, a JPEG decoded
// by the browser against djpeg's pixels, and the soundtrack decoded by the
// browser to about its length. Exit 77 where the web build is missing.
import {execFileSync} from 'node:child_process';
import {join} from 'node:path';
import {fail, openBrowser} from './browser.mjs';

const folder = process.argv[2];
const picture = 'data/licht.jpg';
const {page, console: lines, address, close} = await openBrowser(folder, 'backend_probe', {'probe.html': 'backend_probe'});
const waitForLine = async (text, seconds) => {
    const until = Date.now() + seconds * 1000;
    while (!lines.some(line => line.startsWith(text))) {
        if (Date.now() > until) fail(`no "${text}" within ${seconds} s; the page said: ${lines.join(' | ')}`);
        await new Promise(resolve => setTimeout(resolve, 50));
    }
    return lines.find(line => line.startsWith(text));
};
const answerStartupBox = async id => {
    await page.waitForSelector('#box:not([hidden]) button', {timeout: 20000})
        .catch(() => fail(`no start-up box within 20 s; the page said: ${lines.join(' | ')}`));
    await page.click(`#box button[data-id="${id}"]`);
};

try {
    await page.goto(address + 'probe.html');
    await answerStartupBox(2);
    await waitForLine('probe: start-up box cancel', 5);
    if (lines.some(line => line.startsWith('probe: canvas'))) fail('a cancelled box went on');

    lines.length = 0;
    await page.goto(address + 'probe.html');
    await answerStartupBox(1);
    console.log(await waitForLine('probe: canvas', 5));
    console.log(await waitForLine('probe: jpeg', 10));
    const decoded = await page.evaluate(() => {
        const {at, width, height} = window.probeJpeg;
        return {width, height, rgb: Array.from(Module.HEAPU8.subarray(at, at + width * height * 3))};
    });
    // djpeg's PPM: a short text header, then the rows top first.
    const ppm = execFileSync('djpeg', ['-pnm', join(folder, picture)]);
    const header = ppm.toString('latin1', 0, 32).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    const [width, height] = [Number(header[1]), Number(header[2])];
    if (decoded.width !== width || decoded.height !== height)
        fail(`the browser's ${picture} is ${decoded.width} x ${decoded.height}, djpeg's ${width} x ${height}`);
    const pixels = ppm.subarray(header[0].length);
    let off = 0;
    for (let y = 0; y < height; ++y)
        for (let i = 0; i < width * 3; ++i)
            if (Math.abs(decoded.rgb[y * width * 3 + i] - pixels[(height - 1 - y) * width * 3 + i]) > 2) ++off;
    console.log(`${picture}: ${off} of ${width * height * 3} samples off by more than 2 from djpeg`);
    if (off > width * height * 3 / 100) fail(`${picture} differs from djpeg's in ${off} samples`);

    const mp3Line = await waitForLine('probe: mp3', 30);
    console.log(mp3Line);
    const [, result, frames] = mp3Line.match(/result (-?\d+) frames (\d+)/).map(Number);
    const seconds = Number(execFileSync('ffprobe', ['-v', 'error', '-show_entries', 'format=duration', '-of', 'csv=p=0',
                                                    join(folder, 'data/1.mp3')]).toString());
    if (result !== 0 || Math.abs(frames / 44100 - seconds) > 0.1)
        fail(`the soundtrack decoded to ${frames} frames (result ${result}); ffprobe says ${seconds} s`);

    console.log(await waitForLine('probe: sound playing', 10));
    console.log(await waitForLine('probe: frames presented', 10));
    // The heard frame against the page's clock over 4 s: never back, and
    // moving with it once the output runs.
    await new Promise(resolve => setTimeout(resolve, 4000));
    const heard = lines.filter(line => line.startsWith('probe: heard'))
                       .map(line => line.match(/heard (\d+) at ([\d.]+)/).slice(1).map(Number));
    for (let i = 1; i < heard.length; ++i)
        if (heard[i][0] < heard[i - 1][0]) fail(`the heard frame went back from ${heard[i - 1][0]} to ${heard[i][0]}`);
    const moving = heard.filter(([frame]) => frame > 0);
    if (moving.length < 2) fail(`the heard frame did not move: ${JSON.stringify(heard)}`);
    const [first, last] = [moving[0], moving[moving.length - 1]];
    const rate = (last[0] - first[0]) / ((last[1] - first[1]) / 1000);
    console.log(`heard ${last[0] - first[0]} frames in ${Math.round(last[1] - first[1])} ms: ${Math.round(rate)} frames/s`);
    if (Math.abs(rate - 44100) > 44100 * 0.05) fail(`the heard frame moved at ${rate} frames/s, not 44100`);
    // The browser's keys as the engine's (Windows') key codes.
    const keys = {KeyP: 80, Digit1: 49, Space: 32, Enter: 13, F1: 112, F12: 123, ArrowLeft: 37, ArrowDown: 40, Home: 36};
    for (const [key, code] of Object.entries(keys)) {
        await page.keyboard.press(key);
        await waitForLine(`probe: key ${code}`, 5);
    }
    await page.keyboard.press('Escape');
    await waitForLine('probe: ended', 5);
    console.log('the backend answered the box, decoded, played, presented frames and took keys');
} finally {
    await close();
}
