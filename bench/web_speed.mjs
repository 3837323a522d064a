// The player's page in headless Chromium: each step from navigation to the
// show's first frame with the start-up box answered "ok" as soon as it is
// up, the shader programs built before that frame and while the show plays
// (the page builds them all before), when the soundtrack has been decoded
// whole, the frames the page presents a second while it plays; then a
// second visit, served by the page's service worker. Prints its figures;
// used by bench/web_speed.sh.
// The steps (index.html marks them): the box up (its first paint), the
// program's script fetched, the presentation fetched, the program ready
// (compiled, with the presentation in its files), "ok" answered, the
// presentation loaded (worlds, pictures, the shader programs), the first frame.
// Usage: node bench/web_speed.mjs WEB_BUILD
import {openBrowser} from '../tests/web/browser.mjs';

const {page, address, close} = await openBrowser(process.argv[2], 'helix7');
const ms = value => `${Math.round(value)} ms`;

// Navigates, answers the box the moment it is up, and waits for the first frame.
const visit = async () => {
    await page.goto(address);
    await page.waitForSelector('#box:not([hidden]) button', {timeout: 60000, polling: 5});
    await page.click('#box button[data-id="1"]');
    await page.waitForFunction(() => Module.helix7Steps['first frame'] !== undefined, {timeout: 60000, polling: 10});
    return page.evaluate(() => ({
        steps: {...Module.helix7Steps,
                'first paint (the box)': performance.getEntriesByName('first-contentful-paint')[0]?.startTime},
        programs: Module.helix7Programs['presentation loaded']}));
};

try {
    // A visitor's browser is running already: its first page brings up its
    // drawing (software WebGL, a second or more in a browser just started),
    // which a page of its own does here first.
    await page.goto(`data:text/html,<p>helix7</p><canvas></canvas><script>
        document.querySelector('canvas').getContext('webgl').clear(0);</script>`);
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0,
                               {timeout: 60000});
    const first = await visit();
    const order = Object.entries(first.steps).sort((a, b) => a[1] - b[1]);
    console.log('page, first visit, ms after navigation:');
    for (const [name, at] of order) console.log(`  ${name.padEnd(22)} ${ms(at)}`);
    console.log(`page: the start-up box ${ms(first.steps['first paint (the box)'])} after navigation (goal under 500), ` +
                `the show's first frame ${ms(first.steps['first frame'])} (goal under 2000)`);
    console.log(`page: ${first.programs} shader programs built while the presentation loaded, before the first frame`);

    // The show plays from the soundtrack's first piece; the rest decodes meanwhile.
    await page.waitForFunction(() => Module.helix7Decodings.filter(Boolean).every(taker => taker.decoding.ended),
                               {timeout: 60000, polling: 10});
    const decodedAt = await page.evaluate(() =>
        Math.max(...Module.helix7Decodings.filter(Boolean).map(taker => taker.decoding.endedAt)));
    console.log(`page: the soundtrack decoded whole ${ms(decodedAt)} after navigation ` +
                `(${ms(decodedAt - first.steps['first frame'])} after the show's first frame)`);
    const count = () => page.evaluate(() => [performance.now(), Module.helix7Presented, Module._helix7_programs_built()]);
    const [from, framesBefore] = await count();
    await new Promise(resolve => setTimeout(resolve, 5000));
    const [to, framesAfter, programsAfter] = await count();
    const frames = framesAfter - framesBefore;
    console.log(`page: ${frames} frames in ${ms(to - from)}: ${((to - from) / frames).toFixed(1)} ms a frame ` +
                `(the browser shows at most one a display refresh, about 16.7 ms); ` +
                `${programsAfter - first.programs} shader programs built while playing`);

    await page.waitForFunction(() => window.helix7Offline !== undefined, {timeout: 60000, polling: 50});
    const offline = await page.evaluate(() => window.helix7Offline);
    if (offline !== 'ready') {
        console.log(`page: no second visit from the service worker (${offline})`);
    } else {
        const second = await visit();
        console.log(`page, second visit (the service worker's cache): the start-up box ${ms(second.steps['first paint (the box)'])}, ` +
                    `the presentation fetched ${ms(second.steps['presentation fetched'])}, ` +
                    `the show's first frame ${ms(second.steps['first frame'])} after navigation`);
    }
} finally {
    await close();
}
