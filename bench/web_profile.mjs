// Where the page's time goes during a run at pace max: Chromium's sampling
// profiler over SECONDS of a run of the slot file SLOT, the self time of each
// function (a build linked with --profiling-funcs names the program's).
// Usage: node web_profile.mjs PAGE_FOLDER SLOT SECONDS [TURBO TWO_RACES] [TOP]
import {readFileSync} from 'node:fs';
import {serve, launch, openPage, click, chordStop, sleep} from '../tests/web/browser.mjs';

const [folder, slotFile, secondsText, turboText = '1', twoText = '0', topText = '30'] = process.argv.slice(2);
const seconds = Number(secondsText || 3);
const server = await serve(folder);
const browser = await launch();
const page = await openPage(browser, server.url + '?pace=max');
await page.evaluate(bytes => Module.slots.write(0, new Uint8Array(bytes)), [...readFileSync(slotFile)]);
if (turboText === '0') await click(page, 550, 207);
if (twoText === '1') await click(page, 550, 175);
await click(page, 550, 111);
await sleep(200);
await click(page, 182, 56);
await sleep(200);
const cdp = await page.createCDPSession();
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', {interval: 100});
await click(page, 550, 15);
await sleep(500);
await cdp.send('Profiler.start');
await sleep(seconds * 1000);
const {profile} = await cdp.send('Profiler.stop');
await chordStop(page);
await sleep(300);
const report = page.lifeOutput.find(line => /^Maked -?\d+ steps\.$/.test(line));
console.log(report);
// Self samples by function name.
const self = new Map();
const byId = new Map(profile.nodes.map(n => [n.id, n]));
let total = 0;
const counts = new Map();
for (const s of profile.samples) counts.set(s, (counts.get(s) || 0) + 1);
for (const [id, c] of counts) {
  const f = byId.get(id).callFrame;
  const name = f.functionName || `(${f.url.split('/').pop()}:${f.lineNumber})`;
  self.set(name, (self.get(name) || 0) + c);
  total += c;
}
const top = [...self].sort((a, b) => b[1] - a[1]).slice(0, Number(topText));
for (const [name, c] of top) console.log(`${(100 * c / total).toFixed(1).padStart(6)} %  ${name}`);
await browser.close();
server.close();
