// Bad input in the page as on the desktop: each case is the sample
// presentation with one file missing or damaged, served beside the page; the
// page must say what the desktop says (its box, or its lines on standard
// error or output, which the page shows) and never hang: the run ends on its own or on Escape.
// Usage: node bad_input_test.mjs WEB_BUILD
// Exit 77 (skipped) when the web build or chromium is missing.
import {cpSync, existsSync, readdirSync, renameSync, rmSync, symlinkSync, truncateSync, writeFileSync} from 'node:fs';
import {join, relative, resolve} from 'node:path';
import {fail, openBrowser, skip, temporaryFolder} from './browser.mjs';

const build = resolve(process.argv[2] ?? '');
if (!existsSync(join(build, 'helix7.js'))) skip(`no helix7 in the web build ${build} (make web)`);

const cases = [
    // Names as the script spells them on Windows, found as Windows finds them.
    {name: 'file names in another letter case',
     damage: data => renameSync(join(data, 'worlds/title.h7w'), join(data, 'worlds/TITLE.H7W')), playsOn: true},
    {name: 'a missing script', damage: data => rmSync(join(data, 'errortest.qms')),
     line: 'helix7: cannot open scene script data/errortest.qms', exit: 1},
    {name: 'a damaged world', damage: data => truncateSync(join(data, 'worlds/title.h7w'), 1000),
     box: ['vorlunk', 'world file damaged: data/worlds/title.h7w']},
    {name: 'a 0-byte MP3', damage: data => truncateSync(join(data, '1.mp3'), 0), line: 'Error!\nError loading file\n'},
    {name: 'a damaged MP3', damage: data => writeFileSync(join(data, '1.mp3'), 'not an MP3 at all\n'.repeat(1000)),
     line: 'Error!\nUnknown file format\nsoundtrack file: data/1.mp3\n'},
    // The desktop says nothing of a JPEG it cannot read: the picture is left out.
    {name: 'a damaged JPEG', damage: data => writeFileSync(join(data, 'licht.jpg'), 'not a JPEG at all'), playsOn: true},
];

const listFiles = folder => readdirSync(folder, {recursive: true, withFileTypes: true})
    .filter(entry => entry.isFile()).map(entry => relative(folder, join(entry.parentPath ?? entry.path, entry.name)));

const work = temporaryFolder('helix7-web-bad-');
for (const test of cases) {
    const folder = join(work, test.name.replaceAll(' ', '-'));
    cpSync(join(build, 'data'), join(folder, 'data'), {recursive: true, dereference: true});
    for (const file of ['index.html', 'mp3_pieces.js', 'file_list.js', 'helix7.js', 'helix7.wasm']) symlinkSync(join(build, file), join(folder, file));
    test.damage(join(folder, 'data'));
    writeFileSync(join(folder, 'files.txt'), listFiles(join(folder, 'data')).map(path => `data/${path}\n`).join(''));

    const {page, console: messages, address, close} = await openBrowser(folder, 'helix7');
    const failCase = reason => fail(`${test.name}: ${reason}: ${messages.join(' | ')}`);
    try {
        await page.goto(address);
        await page.waitForSelector('#box:not([hidden]) button', {timeout: 30000})
            .catch(() => failCase('no start-up box within 30 s'));
        await page.click('#box button[data-id="1"]');
        if (test.line) {
            await page.waitForFunction(line => document.getElementById('messages').textContent.includes(line),
                                       {timeout: 30000}, test.line)
                .catch(async () => failCase(`the page says "${await page.$eval('#messages', node => node.textContent)}"`));
        }
        if (test.exit !== undefined) {
            await page.waitForFunction(() => window.helix7Exit !== undefined, {timeout: 30000})
                .catch(() => failCase('the run did not end within 30 s'));
            const code = await page.evaluate(() => window.helix7Exit);
            if (code !== test.exit) failCase(`the run ended with ${code}, not ${test.exit}`);
        } else if (test.box) {
            await page.waitForSelector('#box:not([hidden]) button', {timeout: 30000})
                .catch(() => failCase('no box within 30 s'));
            const [caption, text] = await page.$eval('#box', box =>
                [box.querySelector('.caption').textContent, box.querySelector('.text').textContent]);
            if (caption !== test.box[0] || !text.includes(test.box[1])) failCase(`the box says ${caption}: ${text}`);
            await page.click('#box button');
        } else if (test.playsOn) {
            await page.waitForFunction(() => Module.helix7HeardFrame > 44100, {timeout: 30000})
                .catch(() => failCase('the presentation did not play on'));
            if (await page.exists('#box:not([hidden])')) failCase('a box was shown');
        }
        // Escape, held a moment, once a second (the loading before the
        // frame loop reads no keys) until the run ends.
        for (let second = 0; test.exit === undefined && second < 30; ++second) {
            if (await page.evaluate(() => window.helix7Exit !== undefined)) break;
            await page.keyboard.down('Escape');
            await new Promise(done => setTimeout(done, 150));
            await page.keyboard.up('Escape');
            await new Promise(done => setTimeout(done, 850));
        }
        if (await page.evaluate(() => window.helix7Exit === undefined)) failCase('the run did not end on Escape within 30 s');
        console.log(`${test.name}: as on the desktop`);
    } finally {
        await close();
    }
}
