// The player in headless Chromium: the page built by `make web` is served
// from its folder, the start-up box is answered "ok", and the canvas must
// show changing pictures while the clock runs; Escape ends the run.
// Exit 77 (skipped) when the web build, chromium or puppeteer-core is missing.
import {fail, openBrowser} from './browser.mjs';

const {page, console: errors, address, close} = await openBrowser(process.argv[2], 'helix7');
try {
    const started = performance.now();
    await page.goto(address);
    await page.waitForSelector('#box:not([hidden]) button', {timeout: 20000})
        .catch(() => fail(`no start-up box within 20 s: ${errors.join(' | ')}`));
    const text = await page.$eval('#box .text', node => node.textContent);
    if (text !== 'duskhollow') fail(`the start-up box says "${text}"`);
    await page.click('#box button[data-id="1"]');

    // The canvas's pixels as a hash and how many are not black.
    const sample = () => page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        const context = copy.getContext('2d');
        context.drawImage(canvas, 0, 0);
        const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
        let hash = 0, lit = 0;
        for (let i = 0; i < pixels.length; i += 4) {
            hash = (hash * 31 + pixels[i] + pixels[i + 1] * 7 + pixels[i + 2] * 13) | 0;
            if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 0) ++lit;
        }
        return {hash, lit};
    });
    const pictures = [];
    for (let i = 0; i < 6; ++i) {
        await new Promise(resolve => setTimeout(resolve, 1000));
        pictures.push(await sample());
    }
    console.log(`pictures after ok: ${JSON.stringify(pictures)} (${Math.round(performance.now() - started)} ms from load)`);
    if (!pictures.some(picture => picture.lit > 0)) fail(`the canvas stayed black: ${errors.join(' | ')}`);
    if (new Set(pictures.map(picture => picture.hash)).size < 3) fail('the picture hardly changed over 6 s');

    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.helix7Exit !== undefined, {timeout: 10000})
        .catch(() => fail('Escape did not end the run within 10 s'));
    const code = await page.evaluate(() => window.helix7Exit);
    if (code !== 0) fail(`the run ended with ${code}: ${errors.join(' | ')}`);
    console.log('the page played and ended on Escape');
} finally {
    await close();
}
