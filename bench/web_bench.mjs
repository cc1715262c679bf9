// Figures of the page in headless Chromium (or Firefox with
// LIFE_BROWSER=firefox): what a visitor downloads (raw
// and gzipped; the bytes over the wire at a first and a second visit, the
// second served by the page's offline copy), the time from navigation to
// the program's first frame, the generations per second of a run at pace
// max, and the browser's CPU while the page sits idle and while it is
// hidden during a run at pace max.
// With "rates" last, only the generations per second and the frames of a
// run.
// Usage: node web_bench.mjs PAGE_FOLDER SOUP_SLOT_FILE SECONDS [rates]
import {readFileSync, readdirSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {serve, launch, openPage, click, chordStop, setHidden, sleep} from '../tests/web/browser.mjs';

const [folder, soupFile, secondsText, only] = process.argv.slice(2);
const seconds = Number(secondsText || 3);
const all = only !== 'rates';
const server = await serve(folder);
const browser = await launch();

// Sizes (each file and its gzipped copy beside it), the bytes over the wire
// and the first frame.
if (all) {
  let raw = 0, zipped = 0;
  console.log('file            bytes  gzipped');
  for (const name of readdirSync(folder).filter(n => !n.endsWith('.gz')).sort()) {
    const data = readFileSync(join(folder, name));
    let z;
    try {
      z = readFileSync(join(folder, name + '.gz')).length;
    } catch {
      z = gzipSync(data, {level: 9}).length;
    }
    raw += data.length;
    zipped += z;
    console.log(`${name.padEnd(12)} ${String(data.length).padStart(8)} ${String(z).padStart(8)}`);
  }
  console.log(`${'all'.padEnd(12)} ${String(raw).padStart(8)} ${String(zipped).padStart(8)}`);

  // Bytes over the wire: a first visit (the page and its offline copy's
  // install, which asks again only for what changed), then a second.
  {
    const visits = await serve(folder);
    const page = await openPage(browser, visits.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await sleep(1000);
    const first = visits.bytes;
    await openPage(browser, visits.url, {page});
    await sleep(500);
    console.log(`over the wire: first visit ${first} bytes, second visit ${visits.bytes - first} bytes`);
    await page.close();
    visits.stop();
  }

  // Navigation to first frame, on fresh pages (the files come from the local
  // server, so this is the browser's own work: parsing, compiling, starting).
  const times = [];
  for (let i = 0; i < 7; i++) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await openPage(browser, server.url, {page});
    times.push(await page.evaluate(() => Module.screen.firstFrameMs));
    await page.close();
  }
  times.sort((a, b) => a - b);
  console.log(`navigation to first frame: median ${times[3].toFixed(0)} ms (min ${times[0].toFixed(0)}, max ${times[6].toFixed(0)}), 7 loads`);
}

// A run at pace max on the soup, for each rule setting.
const soup = [...readFileSync(soupFile)];
console.log('turbo two_races generations/s (browser, pace max)');
for (const [turbo, two] of [[1, 0], [0, 0], [1, 1], [0, 1]]) {
  const page = await openPage(browser, server.url + '?pace=max');
  await page.evaluate(bytes => Module.slots.write(0, new Uint8Array(bytes)), soup);
  if (!turbo) await click(page, 550, 207);
  if (two) await click(page, 550, 175);
  await click(page, 550, 111);
  await sleep(200);
  await click(page, 182, 56);
  await sleep(200);
  const frames0 = await page.evaluate(() => Module.screen.frames);
  const t0 = Date.now();
  await click(page, 550, 15);
  await sleep(seconds * 1000);
  await chordStop(page);
  const t1 = Date.now();
  await sleep(300);
  const frames = await page.evaluate(() => Module.screen.frames) - frames0;
  const report = page.lifeOutput.find(line => /^Maked -?\d+ steps\.$/.test(line));
  const steps = report ? Number(report.match(/-?\d+/)[0]) : NaN;
  console.log(`${String(turbo).padEnd(5)} ${String(two).padEnd(9)} ${(steps / ((t1 - t0) / 1000)).toFixed(0).padStart(14)}` +
              `   (${steps} in ${((t1 - t0) / 1000).toFixed(2)} s, ${(frames / ((t1 - t0) / 1000)).toFixed(0)} frames/s)`);
  await page.close();
}

// Frames drawn in SECONDS of a run at the default pace (60 generations a
// second), a glider in the field: the picture a visitor watches.
{
  const page = await openPage(browser, server.url);
  for (const [x, y] of [[11, 10], [12, 11], [10, 12], [11, 12], [12, 12]]) await click(page, 42 + 4 * x, 42 + 4 * y);
  await sleep(200);
  const frames0 = await page.evaluate(() => Module.screen.frames);
  await click(page, 550, 15);
  await sleep(seconds * 1000);
  const frames = await page.evaluate(() => Module.screen.frames) - frames0;
  await click(page, 550, 15);
  console.log(`frames drawn in ${seconds} s of a run of a glider at 60 generations a second: ${frames}`);
  await page.close();
}

// CPU of the browser's processes over 10 s, the page idle after a few
// seconds, beside a blank page.
// The CPU clock ticks (10 ms) of each process under root, by pid.
function treeTicks(root) {
  const parent = new Map();
  for (const pid of readdirSync('/proc').filter(n => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(pid), {ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12])});
    } catch { /* gone */ }
  }
  const ticks = new Map();
  for (const [pid, p] of parent)
    for (let q = pid; q && parent.has(q); q = parent.get(q).ppid)
      if (q === root) {
        ticks.set(pid, p.ticks);
        break;
      }
  return ticks;
}
// Ticks used between two readings by the processes alive at both.
function ticksUsed(before, after) {
  let used = 0;
  for (const [pid, t] of after) if (before.has(pid)) used += t - before.get(pid);
  return used;
}
async function idleCpu(url) {
  const page = await browser.newPage();
  await page.goto(url);
  await sleep(3000);
  const before = treeTicks(browser.process().pid);
  await sleep(10000);
  const used = ticksUsed(before, treeTicks(browser.process().pid));
  await page.close();
  return used / 100 / 10 * 100;  // clock ticks of 10 ms: per cent of one core
}
// CPU while hidden: a run at pace max, then the window minimised.
async function hiddenCpu() {
  const page = await openPage(browser, server.url + '?pace=max');
  await click(page, 100, 100);
  await click(page, 550, 15);
  await sleep(1000);
  await setHidden(page, true);
  await sleep(2000);
  const before = treeTicks(browser.process().pid);
  await sleep(10000);
  const used = ticksUsed(before, treeTicks(browser.process().pid));
  await setHidden(page, false);
  await page.close();
  return used / 100 / 10 * 100;
}
if (all) {
  for (const p of await browser.pages()) await p.close().catch(() => {});
  console.log(`CPU while hidden during a run at pace max: ${(await hiddenCpu()).toFixed(2)} % of one core`);
  console.log(`idle CPU, all of the browser's processes: the page ${(await idleCpu(server.url)).toFixed(2)} %, ` +
              `a blank page ${(await idleCpu('about:blank')).toFixed(2)} % of one core`);
}
await browser.close();
server.close();
