// The page's first screen as a visitor meets it, served from a folder named
// for the show: the show's name, what "ok" does, the keys, the start-up box
// as the desktop's; and on a touch screen (touch events through the
// DevTools client): a tap answers the box, the picture plays with nothing
// over it, a tap on it brings buttons that go again by themselves, and
// they pause, show the console and leave.
// Usage: node first_screen_test.mjs WEB_BUILD
// Exit 77 (skipped) when the web build or chromium is missing.
import {existsSync, mkdirSync, readdirSync, symlinkSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {fail, openBrowser, skip, temporaryFolder} from './browser.mjs';

const build = resolve(process.argv[2] ?? '');
if (!existsSync(join(build, 'helix7.js'))) skip(`no helix7 in the web build ${build} (make web)`);
const name = 'night drive';
const site = temporaryFolder('helix7-web-first-screen-');
mkdirSync(join(site, name));
for (const file of readdirSync(build)) symlinkSync(join(build, file), join(site, name, file));
symlinkSync(join(build, 'helix7.js'), join(site, 'helix7.js'));  // what openBrowser looks for
symlinkSync(join(build, 'files.txt'), join(site, 'files.txt'));

const {page, console: messages, address, close} = await openBrowser(site, 'helix7');
const showAddress = `${address}${encodeURIComponent(name)}/index.html`;
const pause = milliseconds => new Promise(resolve => setTimeout(resolve, milliseconds));
const shown = selector => page.evaluate(selector => {
    const element = document.querySelector(selector);
    return element !== null && !element.closest('[hidden]') && getComputedStyle(element).display !== 'none';
}, selector);
const frameTime = () => page.evaluate(() => window.helix7FrameTimes.at(-1));
// A tap on a button of the controls, brought back by a tap on the picture where they have gone.
const press = async key => {
    if (!await shown('#controls')) await page.tap('#canvas');
    await page.tap(`#controls button[data-key="${key}"]`);
};

try {
    // With a mouse and keys.
    await page.goto(showAddress);
    await page.waitForSelector('#box:not([hidden]) button', {timeout: 30000});
    const screen = await page.evaluate(() => ({
        name: document.querySelector('#welcome h1').textContent, title: document.title,
        about: document.querySelector('#welcome .about').textContent,
        keys: document.querySelector('#welcome .keys').textContent.replace(/\s+/g, ' '),
        caption: document.querySelector('#box .caption').textContent, text: document.querySelector('#box .text').textContent,
        buttons: [...document.querySelectorAll('#box button')].map(button => button.textContent),
    }));
    console.log(JSON.stringify(screen));
    if (screen.name !== name || !screen.title.includes(name)) fail(`the first screen names the show "${screen.name}"`);
    if (!/ok.*sound.*full screen/.test(screen.about)) fail(`the first screen does not say what "ok" does: ${screen.about}`);
    for (const key of ['Esc', 'P', 'Space', 'F', 'B', 'S'])
        if (!screen.keys.includes(`${key} `)) fail(`the first screen does not name the key ${key}: ${screen.keys}`);
    if (screen.caption !== 'helix7' || screen.text !== 'duskhollow' || screen.buttons.join() !== 'ok,cancel')
        fail(`the start-up box is not the desktop's: ${JSON.stringify(screen)}`);
    if (await shown('#welcome .tap')) fail('a screen without touch offers to tap');

    // On a touch screen.
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await page.send('Emulation.setDeviceMetricsOverride', {width: 800, height: 600, deviceScaleFactor: 1, mobile: true});
    await page.send('Page.addScriptToEvaluateOnNewDocument', {source: 'window.helix7FrameTimes = [];'});
    await page.goto(showAddress);
    await page.waitForSelector('#box:not([hidden]) button', {timeout: 30000});
    if (!await shown('#welcome .tap') || await shown('#welcome .keys')) fail('a touch screen is not offered a tap to start');
    await page.tap('#welcome h1');
    await page.waitForFunction(() => Module.helix7HeardFrame > 0 && window.helix7FrameTimes.length > 2, {timeout: 60000})
        .catch(() => fail(`a tap did not start the show: ${messages.join(' | ')}`));
    if (await shown('#controls') || await shown('#welcome') || await shown('#box')) fail('something covers the playing picture');

    await page.tap('#canvas');
    if (!await shown('#controls')) fail('a tap on the picture shows no buttons');
    await pause(5000);
    if (await shown('#controls')) fail('the buttons still cover the picture 5 s after the tap');

    // pause: the picture's time stands; console: its backdrop over the paused picture; pause again: it goes on.
    await press(80);
    await page.waitForFunction(() => window.helix7FrameTimes.slice(-3).every((time, i, last) => time === last[0]),
                               {timeout: 10000}).catch(() => fail('"pause" did not stop the picture'));
    const held = await frameTime();
    await pause(1000);
    if (await frameTime() !== held) fail('the picture moved on while paused');
    await press(32);
    await page.waitForFunction(() => window.helix7BackdropShare(window.helix7CanvasPixels().data) > 0.5,
                               {timeout: 10000}).catch(() => fail('"console" did not show the console'));
    await press(80);
    await page.waitForFunction(held => window.helix7FrameTimes.at(-1) > held, {timeout: 10000}, held)
        .catch(() => fail('"pause" again did not let the picture go on'));

    await press(27);
    await page.waitForFunction(() => window.helix7Exit !== undefined, {timeout: 10000})
        .catch(() => fail('"leave" did not end the run'));
    const code = await page.evaluate(() => window.helix7Exit);
    if (code !== 0) fail(`"leave" ended the run with ${code}`);
    console.log('the first screen names the show, says what ok does and the keys; on a touch screen a tap starts ' +
                'the show, and the buttons a tap brings pause it, show the console and leave, and go again by themselves');
} finally {
    await close();
}
