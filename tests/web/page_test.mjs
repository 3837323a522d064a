// The player in headless Chromium, as a viewer meets it in real time: the
// start-up box up before the presentation is fetched, answered "ok" (each
// step of the start printed), the picture changing, no shader program built
// after the show's first frame (the console and the pause included), the sound's heard frame
// (which the clock follows) moving with the wall clock and never back, P
// pausing the picture, Space showing the console, S downloading the frame as
// a PPM, Escape ending the run; and
// a box answered "cancel", after which nothing plays.
// Exit 77 (skipped) when the web build or chromium is missing.
import {existsSync, readFileSync} from 'node:fs';
import {join} from 'node:path';
import {fail, openBrowser, temporaryFolder} from './browser.mjs';

const {page, console: messages, address, close} = await openBrowser(process.argv[2], 'helix7');
const pause = milliseconds => new Promise(resolve => setTimeout(resolve, milliseconds));
// Held long enough for the frame loop, which reads the keys once a frame, to
// see it even at a few frames a second (software WebGL on a busy machine).
const press = async key => {
    await page.keyboard.down(key);
    await pause(400);
    await page.keyboard.up(key);
    await pause(150);
};
const openBox = async () => {
    await page.goto(address);
    await page.waitForSelector('#box:not([hidden]) button', {timeout: 30000})
        .catch(() => fail(`no start-up box within 30 s: ${messages.join(' | ')}`));
    const text = await page.$eval('#box .text', node => node.textContent);
    if (text !== 'duskhollow') fail(`the start-up box says "${text}"`);
};
const ended = async what => {
    await page.waitForFunction(() => window.helix7Exit !== undefined, {timeout: 10000})
        .catch(() => fail(`${what} did not end the run within 10 s`));
    const code = await page.evaluate(() => window.helix7Exit);
    if (code !== 0) fail(`${what} ended the run with ${code}: ${messages.join(' | ')}`);
};

// A hash of the canvas's pixels and how many are not black.
const picture = () => page.evaluate(() => {
    const pixels = window.helix7CanvasPixels().data;
    let hash = 0, lit = 0, changed = 0;
    const last = window.helix7LastPicture;
    for (let i = 0; i < pixels.length; i += 4) {
        hash = (hash * 31 + pixels[i] + pixels[i + 1] * 7 + pixels[i + 2] * 13) | 0;
        if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 0) ++lit;
        if (last && (last[i] !== pixels[i] || last[i + 1] !== pixels[i + 1] || last[i + 2] !== pixels[i + 2])) ++changed;
    }
    window.helix7LastPicture = pixels;
    // changed: the share of pixels other than in the picture taken before.
    return {hash, lit, changed: changed / (pixels.length / 4), backdrop: window.helix7BackdropShare(pixels)};
});
const heardFrame = () => page.evaluate(() => Module.helix7HeardFrame);

try {
    await openBox();
    await page.click('#box button[data-id="2"]');
    await ended('"cancel"');
    if (await page.evaluate(() => Module.helix7Sound !== undefined || Module.helix7HeardFrame !== undefined))
        fail('"cancel" still opened the sound');

    await openBox();
    await page.click('#box button[data-id="1"]');
    await page.waitForFunction(() => Module.helix7HeardFrame > 0, {timeout: 30000})
        .catch(() => fail(`the sound did not start within 30 s of "ok": ${messages.join(' | ')}`));
    const start = await page.evaluate(() => ({steps: Module.helix7Steps,
                                              programs: Module.helix7Programs['presentation loaded']}));
    console.log('ms after navigation: ' + Object.entries(start.steps).sort((a, b) => a[1] - b[1])
        .map(([step, at]) => `${step} ${Math.round(at)}`).join(', ') + `; ${start.programs} shader programs built by then`);
    if (!(start.steps.box < start.steps['presentation fetched']))
        fail('the start-up box came up only after the presentation was fetched');

    // Without --window the player asks for the screen, as the desktop's does.
    if (!await page.evaluate(() => document.fullscreenElement === document.documentElement))
        fail('the page did not go fullscreen');

    // About 6 s of play: the heard frame sampled every 100 ms, the picture every second.
    const pictures = [], heard = [];
    const started = performance.now();
    for (let nextPicture = started; performance.now() - started < 6000;) {
        heard.push({at: performance.now(), frame: await heardFrame()});
        if (performance.now() >= nextPicture) {
            pictures.push(await picture());
            nextPicture = performance.now() + 1000;
        }
        await pause(100);
    }
    if (!pictures.some(shown => shown.lit > 0)) fail(`the canvas stayed black: ${messages.join(' | ')}`);
    if (new Set(pictures.map(shown => shown.hash)).size < 3) fail(`the picture hardly changed over 6 s: ${JSON.stringify(pictures)}`);
    for (let i = 1; i < heard.length; ++i)
        if (heard[i].frame < heard[i - 1].frame) fail(`the heard frame went back from ${heard[i - 1].frame} to ${heard[i].frame}`);
    const first = heard[0], last = heard[heard.length - 1];
    const rate = (last.frame - first.frame) / ((last.at - first.at) / 1000);
    console.log(`heard ${last.frame - first.frame} frames in ${Math.round(last.at - first.at)} ms: ${Math.round(rate)} a second`);
    if (Math.abs(rate - 44100) > 44100 * 0.05) fail(`the heard frame moves at ${Math.round(rate)} frames a second, not 44100`);

    // P: the picture stands still, but for what moves by the frame rather
    // than by the clock (the show's tracks step one key a frame), so it
    // changes far less in a second than while playing; Space: the console
    // is drawn over it.
    const playing = pictures.slice(1).map(shown => shown.changed);
    const playingChange = playing.reduce((sum, share) => sum + share, 0) / playing.length;
    await press('KeyP');
    await picture();
    await pause(1000);
    const paused = await picture();
    console.log(`pixels changed in a second: ${(playingChange * 100).toFixed(1)}% playing, ${(paused.changed * 100).toFixed(1)}% paused`);
    if (paused.changed > playingChange / 2) fail('the picture still moves after P');
    await press('Space');
    await pause(500);
    const withConsole = await picture();
    console.log(`the console's backdrop covers ${(withConsole.backdrop * 100).toFixed(1)}% (before Space ${(paused.backdrop * 100).toFixed(1)}%)`);
    if (withConsole.backdrop < 0.5 || withConsole.backdrop < paused.backdrop + 0.3) fail('Space did not show the console');
    await press('KeyP');
    await picture();
    await pause(1000);
    if ((await picture()).changed <= paused.changed) fail('the picture does not move after P again');

    // S: the frame as a PPM download of the canvas's size.
    const downloads = temporaryFolder('helix7-web-downloads-');
    await page.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await press('KeyS');
    const screenshot = join(downloads, 'image000.ppm');
    for (let i = 0; i < 50 && !existsSync(screenshot); ++i) await pause(100);
    if (!existsSync(screenshot)) fail('S downloaded no image000.ppm');
    const [width, height] = await page.$eval('#canvas', canvas => [canvas.width, canvas.height]);
    const header = `P6\n${width} ${height}\n255\n`;
    const bytes = readFileSync(screenshot);
    if (bytes.toString('latin1', 0, header.length) !== header || bytes.length !== header.length + width * height * 3)
        fail(`the screenshot is not a ${width}x${height} PPM (${bytes.length} bytes)`);

    const programs = await page.evaluate(() => Module._helix7_programs_built());
    if (programs !== start.programs) fail(`${programs - start.programs} shader programs were built while the show played`);

    await press('Escape');
    await ended('Escape');
    console.log('the page played, paused, showed the console, downloaded a screenshot and ended on Escape; "cancel" played nothing');
} finally {
    await close();
}
