// The page a viewer watches against its capture mode: the show played in
// real time in headless Chromium (800 x 600, so that the blur's capture
// square is no power of two on a side, as at most sizes), its picture held
// at a table of presentation times (the page's test hook; the music plays
// on and the picture follows it again after), the canvas read at each; then the capture
// mode replays the very frames the real-time page drew (their times from
// the page's frame log, so that what a frame leaves for the next, the
// sunburst's turn or a track's key, is the same) and draws the held ones.
// Each held frame must equal its replayed one, and no shader program may be
// built while the show plays (all are, as it loads). The table covers every
// keyword of the sample and every blur window; a copy of the sample with a
// blurred world drawn over its first world is held inside and after that
// blur. Usage: node realtime_test.mjs WEB_BUILD
// Exit 77 (skipped) when the web build or chromium is missing.
import {cpSync, existsSync, readFileSync, readdirSync, symlinkSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {fail, openBrowser, shareOff, skip, temporaryFolder} from './browser.mjs';

const folder = resolve(process.argv[2] ?? '');
const script = 'data/errortest.qms';
const tolerance = 16, allowedShare = 0.001;

// Declarations hold for the whole show; each time below names the events it
// holds the show inside of.
const declarations = ['createScene', 'loadImage', 'loadMaskedImage', 'createColorRGB', 'configureTag', 'cameraLens'];
const sampleTable = [
    {at: 400, covers: ['clearColor', 'useCamera', 'interpolateColor', 'backgroundSun', 'interlaceScene', 'playScene', 'circleflash']},
    {at: 10000, covers: ['drawLineSpektakel']},
    {at: 14100, covers: ['drawFullscreenPicture', 'circleflash']},
    {at: 17500, covers: ['resetAnim', 'interlaceScene']},
    {at: 31200, covers: ['circleflash']},
    {at: 50000, covers: ['colorScreen', 'backgroundSun']},
    {at: 56200, covers: ['blurScene']},
    {at: 63200, covers: ['circleflash']},
    {at: 69000, covers: ['drawPicture', 'drawFullscreenPicture', 'drawLineSpektakel']},
    {at: 75000, covers: ['blurScene', 'drawPicture']},
    {at: 79200, covers: ['circleflash']},
    {at: 88000, covers: ['resetCircleSpekakel', 'drawCircleSpektakel']},
    {at: 100000, covers: ['interlaceScene', 'drawLineSpektakel']},
    {at: 104800, covers: ['blurScene']},
    {at: 108000, covers: ['drawCircleSpektakel']},
    {at: 111200, covers: ['circleflash']},
    {at: 116000, covers: ['interpolateColor', 'backgroundSun']},
    {at: 121500, covers: ['blurScene', 'resetLineSpekakel', 'drawLineSpektakel']},
    {at: 126000, covers: ['interlaceScene']},
    {at: 145500, covers: ['blurScene', 'drawCircleSpektakel']},
    {at: 153500, covers: ['colorScreen']},
    {at: 159200, covers: ['circleflash']},
    {at: 164000, covers: ['backgroundSun']},
    {at: 176200, covers: ['drawFullscreenPicture', 'circleflash']},
];
const blurredLines = 'blurScene 3 2 12\nplayScene 3 2 12\n';
const blurredTable = [{at: 3000, covers: ['blurScene', 'playScene']}, {at: 8000, covers: ['blurScene']}, {at: 12500, covers: []}];

const percent = share => `${(share * 100).toFixed(3)}%`;
const seconds = ms => `${(ms / 1000).toFixed(3)} s`;

// Every keyword the script uses is in the table, every blur window holds a time of it.
const checkTable = (text, table) => {
    const lines = text.split(/\r?\n/).map(line => line.trim()).filter(line => line && !line.startsWith('#'));
    const covered = new Set([...declarations, ...table.flatMap(entry => entry.covers)]);
    const missing = [...new Set(lines.map(line => line.split(/\s+/)[0]))].filter(keyword => !covered.has(keyword));
    if (missing.length) fail(`the table of times covers no ${missing.join(', ')}`);
    for (const line of lines.filter(line => line.startsWith('blurScene '))) {
        const [, , start, end] = line.split(/\s+/).map(Number);
        if (!table.some(entry => entry.at >= start * 1000 && entry.at < end * 1000))
            fail(`no time of the table holds the show inside "${line}"`);
    }
};

// A folder served like the web build, with its own copy of the presentation.
const siteWith = extraLines => {
    const site = temporaryFolder('helix7-web-realtime-');
    for (const name of readdirSync(folder))
        if (name !== 'data' && name !== 'files.txt') symlinkSync(join(folder, name), join(site, name));
    cpSync(join(folder, 'data'), join(site, 'data'), {recursive: true, dereference: true});
    writeFileSync(join(site, script), readFileSync(join(site, script), 'utf8') + extraLines);
    writeFileSync(join(site, 'files.txt'), readFileSync(join(folder, 'files.txt')));
    return site;
};

// The last frame drawn: its index in the frame log, its time, and the canvas
// as RGB rows (top row first, base64), read at once: while the show is held
// the frames go on (a turning sunburst turns on).
const lastFrame = () => {
    const {width, height, data} = window.helix7CanvasPixels();
    let text = '';
    for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    const times = window.helix7FrameTimes;
    return {index: times.length - 1, time: times.at(-1), width, height, rgb: btoa(text)};
};

// Holds the show at each time of the table (window.helix7HoldAt, set before
// the clock gets there), reads the frame once a few have been drawn held,
// and lets it go on.
async function holdAndRead(page, messages, table) {
    const held = [];
    for (const {at} of table) {
        const shown = await page.evaluate(at => {
            window.helix7HoldAt = at;
            return window.helix7FrameTimes.at(-1) ?? 0;
        }, at);
        if (shown > at) fail(`the show was at ${seconds(shown)} already when it was to be held at ${seconds(at)}`);
        await page.waitForFunction(at => window.helix7FrameTimes.slice(-3).every(time => time === at) &&
                                         window.helix7FrameTimes.length >= 3,
                                   {timeout: 240000, polling: 20}, at)
            .catch(() => fail(`the show was not held at ${seconds(at)}: ${messages.join(' | ')}`));
        held.push(await page.evaluate(lastFrame));
        await page.evaluate(() => { window.helix7HoldAt = undefined; });
    }
    return held;
}

async function compareWithReplay(site, table, name) {
    const {page, console: messages, address, close} = await openBrowser(site, 'helix7_capture');
    try {
        await page.send('Emulation.setDeviceMetricsOverride', {width: 800, height: 600, deviceScaleFactor: 1, mobile: false});
        const {identifier} = await page.send('Page.addScriptToEvaluateOnNewDocument',
                                             {source: 'window.helix7FrameTimes = [];'});
        await page.goto(address);
        await page.waitForSelector('#box:not([hidden]) button', {timeout: 60000})
            .catch(() => fail(`${name}: no start-up box: ${messages.join(' | ')}`));
        await page.click('#box button[data-id="1"]');
        const held = await holdAndRead(page, messages, table);
        const times = await page.evaluate(() => window.helix7FrameTimes);
        const [loaded, built] = await page.evaluate(() => [Module.helix7Programs['presentation loaded'],
                                                           Module._helix7_programs_built()]);
        console.log(`${name}: ${loaded} shader programs built as it loaded, ${built - loaded} more while it played`);
        if (built !== loaded) fail(`${name}: ${built - loaded} shader programs were built while the show played`);
        const {width, height} = held[0];
        if (held.some(frame => frame.width !== width || frame.height !== height))
            fail(`${name}: the canvas changed its size while playing`);

        await page.send('Page.removeScriptToEvaluateOnNewDocument', {identifier});
        const replay = {times: times.slice(0, held.at(-1).index + 1), read: held.map(frame => frame.index), width, height};
        await page.send('Page.addScriptToEvaluateOnNewDocument', {source: `window.helix7Replay = ${JSON.stringify(replay)};`});
        await page.goto(`${address}?capture=replay`);
        await page.waitForFunction(() => window.helix7CaptureEnd !== undefined, {timeout: 300000, polling: 500})
            .catch(() => fail(`${name}: the replay did not end within 300 s: ${messages.join(' | ')}`));
        const status = await page.evaluate(() => window.helix7CaptureEnd);
        if (status !== 0) fail(`${name}: the replay ended with ${status}: ${messages.join(' | ')}`);
        const count = await page.evaluate(() => window.helix7Frames.length);
        if (count !== held.length) fail(`${name}: the replay drew ${count} frames, not ${held.length}`);

        const misses = [];
        for (let i = 0; i < held.length; ++i) {
            const replayed = await page.evaluate(index => {
                const {timeMs, width, height, rgb} = window.helix7Frames[index];
                let text = '';
                for (let at = 0; at < rgb.length; at += 0x8000) text += String.fromCharCode(...rgb.subarray(at, at + 0x8000));
                return {timeMs, width, height, rgb: btoa(text)};
            }, i);
            const shown = Buffer.from(held[i].rgb, 'base64'), drawn = Buffer.from(replayed.rgb, 'base64');
            if (replayed.timeMs !== held[i].time || replayed.width !== width || replayed.height !== height)
                fail(`${name}: replayed frame ${i} is ${replayed.width}x${replayed.height} at ${replayed.timeMs} ms`);
            let lit = 0;
            for (let p = 0; p < shown.length; p += 3) if (shown[p] + shown[p + 1] + shown[p + 2] > 48) ++lit;
            const share = shareOff(shown, drawn, tolerance);
            console.log(`${name} ${seconds(held[i].time)} (frame ${held[i].index}): ${percent(share)} off, ` +
                        `${percent(lit / (shown.length / 3))} of the shown frame lit`);
            if (share > allowedShare) misses.push(`${seconds(held[i].time)}: ${percent(share)}`);
        }
        if (misses.length) fail(`${name}: real-time frames unlike the capture mode's: ${misses.join(', ')}`);
        console.log(`${name}: all ${held.length} held frames equal the capture mode's replay of the same frames`);
    } finally {
        await close();
    }
}

if (!existsSync(join(folder, 'helix7_capture.js')) || !existsSync(join(folder, script)))
    skip(`no web build with the capture mode in ${folder} (make web)`);
checkTable(readFileSync(join(folder, script), 'utf8'), sampleTable);
checkTable(blurredLines, blurredTable);
await compareWithReplay(siteWith(blurredLines), blurredTable, 'blurred copy');
await compareWithReplay(siteWith(''), sampleTable, 'sample');
