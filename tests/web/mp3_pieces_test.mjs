// The soundtrack decoded in pieces (platform/web/mp3_pieces.js) against one
// whole decodeAudioData of the same file in headless Chromium: the pieces
// joined must equal the whole decode sample for sample (no tolerance), so
// that nothing is lost, doubled, shifted or dipped where they meet. Files
// that cannot be cut exactly decode whole, which must equal it as well, and
// files the browser cannot decode fail both ways.
// Usage: node mp3_pieces_test.mjs WEB_BUILD
// Exit 77 (skipped) when the web build, chromium, lame or ffmpeg is missing.
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {fail, openBrowser, skip, temporaryFolder} from './browser.mjs';

const folder = process.argv[2];
const work = temporaryFolder('helix7-mp3-pieces-');
const run = (program, args) => {
    try {
        execFileSync(program, args, {stdio: ['ignore', 'ignore', 'pipe']});
    } catch (error) {
        if (error.code === 'ENOENT') skip(`no ${program}`);
        throw error;
    }
};
// `seconds` of a tone in one channel and noise in the other (two different
// channels), encoded by lame with `options`.
const encoded = (name, seconds, rate, options) => {
    const wav = join(work, `${name}.wav`), mp3 = join(work, `${name}.mp3`);
    run('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', `sine=frequency=440:duration=${seconds}:sample_rate=${rate}`,
                   '-f', 'lavfi', '-i', `anoisesrc=duration=${seconds}:amplitude=0.2:sample_rate=${rate}`,
                   '-filter_complex', 'amerge=inputs=2', '-y', wav]);
    run('lame', ['--quiet', ...options, wav, mp3]);
    return readFileSync(mp3);
};

const pieced = 'in pieces', whole = 'whole', fails = 'fails';
const cases = [
    {name: 'the sample soundtrack (CBR, 190 s)', bytes: () => readFileSync(join(folder, 'data/1.mp3')), expect: pieced},
    {name: 'VBR stereo with a Xing frame', bytes: () => encoded('vbr', 40, 44100, ['-V', '2']), expect: pieced},
    {name: 'mono', bytes: () => encoded('mono', 40, 44100, ['-m', 'm', '-b', '96']), expect: pieced},
    {name: 'behind an ID3v2 tag', expect: pieced,
     bytes: () => encoded('id3', 40, 44100, ['--id3v2-only', '--tt', 'a title'])},
    // The decoder resamples it to the context's rate, which pieces cannot join exactly.
    {name: 'at 48 kHz for a 44.1 kHz context', bytes: () => encoded('rate', 40, 48000, []), expect: whole},
    {name: 'without a LAME/Xing frame', bytes: () => encoded('untagged', 40, 44100, ['-t']), expect: whole},
    {name: 'shorter than a first piece', bytes: () => encoded('short', 2, 44100, []), expect: whole},
    {name: 'cut off mid-frame', bytes: () => encoded('cut', 40, 44100, []).subarray(0, 300001), expect: whole},
    {name: 'zero bytes', bytes: () => Buffer.alloc(0), expect: fails},
    {name: 'not an MP3', bytes: () => Buffer.from('ID3 this is no sound at all'.repeat(100)), expect: fails},
];

const {page, console: messages, address, close} = await openBrowser(folder, 'helix7');
try {
    await page.goto(address + 'files.txt');
    await page.evaluate(() => new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'mp3_pieces.js';
        script.onload = resolve;
        script.onerror = () => reject(new Error('cannot load mp3_pieces.js'));
        document.head.appendChild(script);
    }));
    for (const test of cases) {
        const result = await page.evaluate(async (base64, rate) => {
            const bytes = Uint8Array.from(atob(base64), character => character.charCodeAt(0));
            // Taken as the player takes them: each as it comes, dropped once taken.
            const decoding = helix7Mp3.decode(bytes, rate), pieces = [];
            for (;;) {
                for (let i = pieces.length; i < decoding.pieces.length; ++i) {
                    pieces.push(decoding.pieces[i]);
                    decoding.pieces[i] = null;
                }
                if (decoding.ended) break;
                await decoding.changed();
            }
            let all = null;
            try {
                all = await new OfflineAudioContext(2, 1, rate).decodeAudioData(bytes.slice().buffer);
            } catch (error) {
            }
            const report = {pieces: pieces.length, failed: decoding.failed, frames: decoding.frames,
                            wholeFrames: all ? all.length : -1, differences: 0, firstDifference: -1, seams: []};
            if (!all) return report;
            for (let channel = 0; channel < 2; ++channel) {
                const expected = all.getChannelData(Math.min(channel, all.numberOfChannels - 1));
                let at = 0;
                for (const piece of pieces) {
                    const samples = channel === 0 ? piece.left : piece.right;
                    for (let i = 0; i < samples.length && at + i < expected.length; ++i) {
                        if (samples[i] === expected[at + i]) continue;
                        ++report.differences;
                        if (report.firstDifference < 0) report.firstDifference = at + i;
                    }
                    at += samples.length;
                    if (channel === 0) report.seams.push(at);
                }
            }
            report.seams.pop();
            return report;
        }, test.bytes().toString('base64'), 44100);
        const seams = result.seams.map(at => `${(at / 44100).toFixed(2)} s`).join(', ');
        console.log(`${test.name}: ${result.pieces} pieces (seams at ${seams || 'none'}), ${result.frames} frames; ` +
                    `the whole decode ${result.wholeFrames}; ${result.differences} samples differ`);
        if (test.expect === fails) {
            if (!result.failed || result.wholeFrames >= 0) fail(`${test.name}: decoded, expected to fail both ways`);
            continue;
        }
        if (result.failed || result.wholeFrames < 0) fail(`${test.name}: could not be decoded`);
        if (test.expect === pieced && result.pieces < 3)
            fail(`${test.name}: decoded in ${result.pieces} pieces, not cut`);
        if (test.expect === whole && result.pieces !== 1)
            fail(`${test.name}: cut into ${result.pieces} pieces; it cannot be cut exactly`);
        if (result.frames !== result.wholeFrames)
            fail(`${test.name}: the pieces hold ${result.frames} frames, the whole decode ${result.wholeFrames}`);
        if (result.differences > 0)
            fail(`${test.name}: ${result.differences} samples differ from the whole decode, ` +
                 `the first at frame ${result.firstDifference}`);
    }
    if (messages.some(line => line.startsWith('page error'))) fail(messages.join(' | '));
} finally {
    await close();
}
