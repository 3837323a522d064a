// The player's page in headless Chromium: load to the show's first frame
// (the start-up box answered at once), when the soundtrack has been decoded
// whole, and the frames the page presents a second while it plays. Prints
// its figures; used by bench/web_speed.sh.
// Usage: node bench/web_speed.mjs WEB_BUILD
import {openBrowser} from '../tests/web/browser.mjs';

const {page, address, close} = await openBrowser(process.argv[2], 'helix7');
try {
    await page.goto(address);
    await page.waitForSelector('#box:not([hidden]) button', {timeout: 60000});
    const boxAt = await page.evaluate(() => performance.now());
    await page.click('#box button[data-id="1"]');
    await page.waitForFunction(() => Module.helix7FirstFrameAt !== undefined, {timeout: 60000, polling: 10});
    const firstFrameAt = await page.evaluate(() => Module.helix7FirstFrameAt);
    console.log(`page: start-up box ${Math.round(boxAt)} ms after navigation, ` +
                `first frame of the show ${Math.round(firstFrameAt - boxAt)} ms after "ok", ` +
                `load to first frame ${Math.round(firstFrameAt)} ms (goal under 2000)`);
    // The show plays from the soundtrack's first piece; the rest decodes meanwhile.
    await page.waitForFunction(() => Module.helix7Decodings.filter(Boolean).every(taker => taker.decoding.ended),
                               {timeout: 60000, polling: 10});
    const decodedAt = await page.evaluate(() =>
        Math.max(...Module.helix7Decodings.filter(Boolean).map(taker => taker.decoding.endedAt)));
    console.log(`page: the soundtrack decoded whole ${Math.round(decodedAt)} ms after navigation ` +
                `(${Math.round(decodedAt - firstFrameAt)} ms after the show's first frame)`);
    const count = () => page.evaluate(() => [performance.now(), Module.helix7Presented]);
    const [from, framesBefore] = await count();
    await new Promise(resolve => setTimeout(resolve, 5000));
    const [to, framesAfter] = await count();
    const frames = framesAfter - framesBefore;
    console.log(`page: ${frames} frames in ${Math.round(to - from)} ms: ${((to - from) / frames).toFixed(1)} ms a frame ` +
                `(the browser shows at most one a display refresh, about 16.7 ms)`);
} finally {
    await close();
}
