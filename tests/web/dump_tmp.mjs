import {writeFileSync, mkdirSync} from 'node:fs';
import {openBrowser} from './browser.mjs';
const times = process.argv[2];
const {page, address, close} = await openBrowser('../../build-web', 'helix7_capture');
await page.goto(`${address}?capture=${times}`);
await page.waitForFunction(() => window.helix7CaptureEnd !== undefined, {timeout: 300000, polling: 500});
mkdirSync('/tmp/w2/web', {recursive: true});
const n = await page.evaluate(() => window.helix7Frames.length);
for (let i = 0; i < n; ++i) {
  const f = await page.evaluate(index => { const {timeMs, width, height, rgb} = window.helix7Frames[index]; let t = ''; for (let a = 0; a < rgb.length; a += 0x8000) t += String.fromCharCode(...rgb.subarray(a, a + 0x8000)); return {timeMs, width, height, rgb: btoa(t)}; }, i);
  writeFileSync(`/tmp/w2/web/${String(f.timeMs).padStart(7,'0')}.ppm`, Buffer.concat([Buffer.from(`P6\n${f.width} ${f.height}\n255\n`), Buffer.from(f.rgb, 'base64')]));
}
await close();
