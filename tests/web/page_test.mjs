// The page in headless Chromium, used as a user would: the start screen and
// the help pages against the headless backend's frames of the same steps, a
// glider painted by clicks and run, stopped by a click and by the report
// chord, a save that outlives a reload, a slot file uploaded and downloaded,
// and Exit.
// Usage: node page_test.mjs PAGE_FOLDER REFERENCE_FRAMES_PROGRAM
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {constants as zlibConstants, gzipSync} from 'node:zlib';
import {serve, launch, openPage, canvasRgba, canvasIndices, click, chordStop, pagePoint, sleep, allowDownloads} from './browser.mjs';

const [pageFolder, referenceProgram] = process.argv.slice(2);
if (!pageFolder || !referenceProgram) {
  console.error('usage: node page_test.mjs PAGE_FOLDER REFERENCE_FRAMES_PROGRAM');
  process.exit(2);
}
try {
  readFileSync(join(pageFolder, 'life.wasm'));
} catch {
  console.error(`FAIL: no page in ${pageFolder}: build it with tools/web.sh --build-only`);
  process.exit(1);
}

const work = mkdtempSync(join(tmpdir(), 'life-web-'));
execFileSync(referenceProgram, [work]);
const server = await serve(pageFolder);
const browser = await launch();
let failed = false;
let page;

function fail(message) {
  throw new Error(message);
}

async function check(name, body) {
  if (failed && !page) {
    console.log(`not run: ${name}`);
    return;
  }
  try {
    await body();
    console.log(`ok: ${name}`);
  } catch (e) {
    failed = true;
    console.log(`FAIL: ${name}: ${e.message}`);
  }
}

// Runs body until it passes or five seconds have gone by: the program shows
// what it did within a display frame or two, later on a loaded machine.
async function eventually(body) {
  const end = Date.now() + 5000;
  for (;;) {
    try {
      return await body();
    } catch (e) {
      if (Date.now() > end) throw e;
      await sleep(100);
    }
  }
}

// The step report the program printed last, waited for.
async function waitReport(page) {
  return eventually(async () => {
    const report = page.lifeOutput.filter(line => /^Maked -?\d+ steps\.$/.test(line.trim())).pop();
    if (!report) fail(`no report; the program printed ${JSON.stringify(page.lifeOutput)}`);
    return Number(report.match(/-?\d+/)[0]);
  });
}

// The canvas against a frame of the headless backend, pixel by pixel.
const expectFrame = (page, reference) => eventually(() => expectFrameNow(page, reference));
async function expectFrameNow(page, reference) {
  const want = readFileSync(join(work, reference + '.rgb'));
  const got = await canvasRgba(page);
  const wrong = [];
  for (let p = 0; p < 640 * 480; p++)
    if (got[4 * p] !== want[3 * p] || got[4 * p + 1] !== want[3 * p + 1] || got[4 * p + 2] !== want[3 * p + 2])
      wrong.push(p);
  if (wrong.length) {
    await page.screenshot({path: join(work, reference + '-seen.png')});
    const at = wrong.slice(0, 5).map(p => `(${p % 640}, ${Math.floor(p / 640)})`).join(' ');
    fail(`${wrong.length} pixels differ from the headless frame "${reference}", first at ${at}`);
  }
}

// The live cells the 1:1 view shows, as "x,y" strings.
async function viewCells(page) {
  const screen = await canvasIndices(page);
  const live = new Set();
  for (let x = 0; x < 100; x++)
    for (let y = 0; y < 100; y++) {
      const colour = screen[(40 + 4 * y + 2) * 640 + 40 + 4 * x + 2];
      if (colour === 4) live.add(`${x},${y}`);
      else if (colour !== 15) fail(`cell ${x},${y} of the view shows colour ${colour}`);
    }
  return live;
}

// The classic rules on the 100 x 100 torus, written out here.
function generation(live) {
  const counts = new Map();
  for (const cell of live) {
    const [x, y] = cell.split(',').map(Number);
    for (let dx = -1; dx <= 1; dx++)
      for (let dy = -1; dy <= 1; dy++)
        if (dx || dy) {
          const k = `${(x + dx + 100) % 100},${(y + dy + 100) % 100}`;
          counts.set(k, (counts.get(k) || 0) + 1);
        }
  }
  return new Set([...counts].filter(([k, n]) => n === 3 || (n === 2 && live.has(k))).map(([k]) => k));
}

const same = (a, b) => a.size === b.size && [...a].every(c => b.has(c));
const show = cells => [...cells].sort().join(' ');
const cellPoint = c => 40 + 4 * c + 2;

const GLIDER = ['31,30', '32,31', '30,32', '31,32', '32,32'];
const glider = [new Set(GLIDER)];  // glider[g]: after g generations; it repeats every 400
for (let g = 1; g < 400; g++) glider.push(generation(glider[g - 1]));

const titleLine = page => page.$eval('#title', e => e.textContent);

async function toPanel(page) {
  const p = await pagePoint(page, 620, 300);
  await page.mouse.move(p.x, p.y);
  await sleep(100);
}

async function waitStatus(page, text) {
  await page.waitForFunction(t => document.getElementById('status').textContent.includes(t),
                             {timeout: 5000}, text).catch(async () => {
    fail(`the page never said "${text}"; it says "${await page.$eval('#status', e => e.textContent)}"`);
  });
}

const SAVE = [550, 79], LOAD = [550, 111], RUN = [550, 15], HELP = [550, 421], EXIT = [550, 453];
const slotButton = s => [182, 45 + 32 * s + 11];

try {
  await check('the start screen is the headless backend\'s, pixel for pixel', async () => {
    page = await openPage(browser, server.url);
    await sleep(300);
    await expectFrame(page, 'start');
  });

  let stopped = -1;
  await check('a glider painted by clicks runs, and a click on the label stops it', async () => {
    for (const c of GLIDER) {
      const [x, y] = c.split(',').map(Number);
      await click(page, cellPoint(x), cellPoint(y));
    }
    await toPanel(page);
    await eventually(async () => {
      const painted = await viewCells(page);
      if (!same(painted, glider[0])) fail(`painted ${show(painted)}`);
    });
    await click(page, ...RUN);
    await sleep(700);
    await click(page, ...RUN);
    await sleep(200);
    await eventually(async () => {
      const seen = await viewCells(page);
      stopped = glider.findIndex(cells => same(cells, seen));
      if (stopped < 0) fail(`the view shows no generation of the glider: ${show(seen)}`);
    });
  });

  await check('the report chord stops a second run and reports the generations the view shows', async () => {
    await click(page, ...RUN);
    await sleep(500);
    await chordStop(page);
    const steps = await waitReport(page);
    if (steps < 2) fail(`only ${steps} generations in two runs`);
    await toPanel(page);
    await eventually(async () => {
      const seen = await viewCells(page);
      if (!same(seen, glider[steps % 400]))
        fail(`after ${steps} generations the view shows ${show(seen)}, not ${show(glider[steps % 400])}`);
    });
    const screen = await canvasIndices(page);
    let white = 0;
    for (let y = 0; y < 16; y++)
      for (let x = 0; x < 144; x++) white += screen[y * 640 + x] === 15;
    if (white < 40) fail('no report at the top left of the screen');
    await eventually(async () => {
      const title = await titleLine(page);
      if (!title.includes(`шаг ${steps} — клеток 5 — 60 шаг/с`)) fail(`the title line reads "${title}"`);
    });
  });

  await check('"+" and "-" move the pace, and the title line in the panel follows', async () => {
    for (const [key, want] of [['+', '120 шаг/с'], ['-', '60 шаг/с'], ['NumpadSubtract', '30 шаг/с'],
                               ['=', '60 шаг/с']]) {
      await page.keyboard.press(key);
      await page.waitForFunction(w => document.getElementById('title').textContent.endsWith(w), {timeout: 3000},
                                 want).catch(async () => fail(`after "${key}" the title reads "${await titleLine(page)}"`));
    }
  });

  let saved;
  await check('a saved field is there after a reload of the page', async () => {
    saved = await viewCells(page);
    await click(page, ...SAVE);
    await click(page, ...slotButton(0));
    await waitStatus(page, 'Поле 1 сохранено в браузере');
    page.lifeOutput.length = 0;
    await openPage(browser, server.url, {page});
    await toPanel(page);
    await eventually(async () => {
      if ((await viewCells(page)).size !== 0) fail('the field is not empty after the reload');
    });
    await click(page, ...LOAD);
    await click(page, ...slotButton(0));
    await toPanel(page);
    await eventually(async () => {
      const loaded = await viewCells(page);
      if (!same(loaded, saved)) fail(`loaded ${show(loaded)}, saved ${show(saved)}`);
    });
  });

  await check('a slot file uploaded into a slot loads, runs as natively, and downloads as it was', async () => {
    const soup = new Uint8Array(10000);
    let seed = 12345;
    for (let k = 0; k < soup.length; k++) {
      seed = (seed * 1103515245 + 12345) >>> 0;
      soup[k] = (seed >>> 16) % 100 < 35 ? 1 : 0;
    }
    const soupFile = join(work, 'soup.dat');
    writeFileSync(soupFile, soup);
    await page.select('#slot', '2');
    const input = await page.$('#upload-file');
    await input.uploadFile(soupFile);
    await waitStatus(page, 'записан в поле 3');
    await click(page, ...LOAD);
    await click(page, ...slotButton(2));
    await toPanel(page);
    await eventually(async () => {
      const loaded = await viewCells(page);
      for (let k = 0; k < soup.length; k++)
        if (soup[k] !== (loaded.has(`${Math.floor(k / 100)},${k % 100}`) ? 1 : 0))
          fail(`cell ${k} of the uploaded file is not what the view shows`);
    });

    // A run of the dense field in the page against the same run natively.
    page.lifeOutput.length = 0;
    await click(page, ...RUN);
    await sleep(400);
    await chordStop(page);
    const steps = await waitReport(page);
    const after = join(work, 'soup-after.dat');
    execFileSync(referenceProgram, ['--run', soupFile, String(steps), after]);
    const want = readFileSync(after);
    await toPanel(page);
    await eventually(async () => {
      const ran = await viewCells(page);
      for (let k = 0; k < want.length; k++)
        if ((want[k] ? 1 : 0) !== (ran.has(`${Math.floor(k / 100)},${k % 100}`) ? 1 : 0))
          fail(`after ${steps} generations cell ${Math.floor(k / 100)},${k % 100} differs from the native run`);
    });

    const shortFile = join(work, 'short.dat');
    writeFileSync(shortFile, soup.subarray(0, 123));
    await input.uploadFile(shortFile);
    await waitStatus(page, 'в нём 123 байт');

    const downloads = await allowDownloads(page, join(work, 'downloads'));
    await page.click('#download');
    let got = null;
    for (let i = 0; i < 100 && !got; i++) {
      await sleep(50);
      try {
        if (readdirSync(downloads).includes('save2.dat')) got = readFileSync(join(downloads, 'save2.dat'));
      } catch { /* not there yet */ }
    }
    if (!got) fail('no save2.dat downloaded');
    if (Buffer.compare(got, Buffer.from(soup)) !== 0) fail(`the download differs from the upload (${got.length} bytes)`);
  });

  await check('the help pages are the headless backend\'s and turn with right clicks', async () => {
    await openPage(browser, server.url, {page});
    await sleep(300);
    await click(page, ...HELP);
    await sleep(300);
    await expectFrame(page, 'help1');
    await click(page, 620, 300, {button: 'right'});
    await sleep(300);
    await expectFrame(page, 'help2');
    await click(page, 620, 300, {button: 'right'});
    await eventually(async () => {
      const screen = await canvasIndices(page);
      if (screen[(40 + 2) * 640 + 42] !== 15) fail('the view is not back after the second right click');
    });
  });

  await check('the page\'s address gives the program its options: a bad one is refused, ?pace=max runs', async () => {
    await page.goto(server.url + '?pace=fast');
    await waitStatus(page, '--pace «fast»');
    await openPage(browser, server.url + '?pace=max', {page});
    await eventually(async () => {
      const title = await titleLine(page);
      if (!title.endsWith('без ограничения скорости')) fail(`the title line reads "${title}"`);
    });
    await click(page, cellPoint(10), cellPoint(10));
    page.lifeOutput.length = 0;
    await click(page, ...RUN);
    await sleep(500);
    await chordStop(page);
    const steps = await waitReport(page);
    if (steps < 200) fail(`at pace max only ${steps} generations in half a second`);
  });

  await check('a pattern file dropped onto the picture replaces the field; during a run it is refused', async () => {
    await openPage(browser, server.url, {page});
    const drop = (name, text) => page.evaluate((n, t) => {
      const files = new DataTransfer();
      files.items.add(new File([t], n));
      document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true}));
    }, name, text);
    await toPanel(page);
    await drop('glider.rle', 'x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n');
    await page.waitForFunction(() => document.getElementById('title').textContent.includes('«glider.rle» загружен'),
                               {timeout: 3000}).catch(async () => fail(`the title reads "${await titleLine(page)}"`));
    await eventually(async () => {
      const cells = await viewCells(page);
      const xs = [...cells].map(c => Number(c.split(',')[0])), ys = [...cells].map(c => Number(c.split(',')[1]));
      const left = Math.min(...xs), top = Math.min(...ys);
      const shape = new Set([...cells].map(c => `${Number(c.split(',')[0]) - left},${Number(c.split(',')[1]) - top}`));
      if (!same(shape, new Set(['1,0', '2,1', '0,2', '1,2', '2,2'])) || Math.abs(left - 48) > 1 || Math.abs(top - 48) > 1)
        fail(`the view shows ${show(cells)}, not a glider in the middle`);
    });
    await click(page, ...RUN);
    await sleep(200);
    await drop('block.cells', 'OO\nOO\n');
    await page.waitForFunction(() => document.getElementById('title').textContent.includes('«block.cells» не загружен'),
                               {timeout: 3000}).catch(async () => fail(`during a run the title reads "${await titleLine(page)}"`));
    await click(page, ...RUN);
  });

  await check('a dropped .rle.gz is unpacked whole: stored, fixed and dynamic blocks, two members; ' +
              'a damaged one and a bomb are refused', async () => {
    await openPage(browser, server.url, {page});
    await toPanel(page);
    const glider = 'x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n';
    const comments = Array.from({length: 400}, (_, i) => `#C line ${i * 7919 % 1000} of the notes\n`).join('');
    const blockType = bytes => (bytes[10] >> 1) & 3;  // the first block's BTYPE: 0 stored, 1 fixed, 2 dynamic
    const stored = gzipSync(glider, {level: 0});
    const fixed = gzipSync(glider, {strategy: zlibConstants.Z_FIXED});
    const dynamic = gzipSync(comments + glider);
    if (blockType(stored) !== 0 || blockType(fixed) !== 1 || blockType(dynamic) !== 2)
      fail(`the fixtures' blocks are ${[stored, fixed, dynamic].map(blockType)}, not 0, 1, 2`);
    const twoMembers = Buffer.concat([gzipSync(comments + glider.slice(0, 20)), gzipSync(glider.slice(20))]);
    const damaged = Buffer.from(dynamic);
    damaged[damaged.length >> 1] ^= 0x10;
    const bomb = gzipSync(Buffer.alloc(64 << 20, 32));
    const dropBytes = (name, bytes) => page.evaluate((n, b) => {
      const files = new DataTransfer();
      files.items.add(new File([new Uint8Array(b)], n));
      document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true}));
    }, name, Array.from(bytes));
    const titled = async text => page.waitForFunction(t => document.getElementById('title').textContent.includes(t),
                                                      {timeout: 5000}, text)
      .catch(async () => fail(`the title reads "${await titleLine(page)}", not "${text}"`));
    for (const [name, bytes] of [['stored.rle.gz', stored], ['fixed.rle.gz', fixed], ['dynamic.rle.gz', dynamic],
                                 ['two.rle.gz', twoMembers]]) {
      await dropBytes(name, bytes);
      await titled(`«${name}» загружен`);
      await eventually(async () => {
        const cells = await viewCells(page);
        if (cells.size !== 5) fail(`${name}: the view shows ${show(cells)}, not the glider`);
      });
    }
    await dropBytes('damaged.rle.gz', damaged);
    await titled('«damaged.rle.gz» не загружен');
    await dropBytes('bomb.rle.gz', bomb);
    await titled('«bomb.rle.gz» не загружен');
    const title = await titleLine(page);
    if (!/больше|велик/.test(title)) fail(`the bomb is refused as "${title}", not for its size`);
  });

  await check('Exit ends the program and the page says so', async () => {
    await click(page, ...EXIT);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('ended')).display !== 'none',
                               {timeout: 3000}).catch(() => fail('the page does not say the program ended'));
  });

  await check('"Начать снова" after Exit starts with the glider it ended with; a reload keeps it too', async () => {
    const glider = ['11,10', '12,11', '10,12', '11,12', '12,12'];
    // Two moves: a fresh page draws its arrow in the middle until one comes.
    const away = async () => {
      for (const y of [290, 300]) {
        const p = await pagePoint(page, 620, y);
        await page.mouse.move(p.x, p.y);
      }
    };
    const shows = async want => eventually(async () => {
      await away();  // the arrow off the view
      const got = [...(await viewCells(page)).keys()].sort();
      if (got.join(' ') !== [...want].sort().join(' ')) fail(`the view shows ${got.join(' ') || 'no cells'}`);
    }, 8000);
    await openPage(browser, server.url, {page});
    for (const c of glider) await click(page, 40 + 4 * Number(c.split(',')[0]) + 2, 40 + 4 * Number(c.split(',')[1]) + 2);
    await shows(glider);
    await click(page, ...EXIT);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('ended')).display !== 'none',
                               {timeout: 3000}).catch(() => fail('the page does not say the program ended'));
    await Promise.all([page.waitForNavigation(), page.click('#restart')]);
    await page.waitForFunction(() => window.Module && Module.screen && Module.screen.frames > 0, {timeout: 20000});
    await shows(glider);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.screen && Module.screen.frames > 0, {timeout: 20000});
    await shows(glider);
    // Cleared, nothing is kept: the next start is empty.
    await click(page, 550, 143);  // "Очистить"
    await shows([]);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.screen && Module.screen.frames > 0, {timeout: 20000});
    await sleep(500);
    await shows([]);
  });

  await check('the page is installable: a manifest with the glider icon; the first save asks to keep the storage', async () => {
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const r = await fetch(link.href);
      return {type: r.headers.get('content-type'), body: await r.json()};
    });
    const icon = manifest.body.icons && manifest.body.icons[0];
    if (!manifest.type.startsWith('application/manifest+json') || manifest.body.start_url !== './' || !icon ||
        icon.src !== 'favicon.svg')
      fail(`the manifest: ${JSON.stringify(manifest)}`);
    await page.evaluateOnNewDocument(() => {
      window.persistCalls = 0;
      if (navigator.storage) navigator.storage.persist = () => { window.persistCalls++; return Promise.resolve(true); };
    });
    await openPage(browser, server.url, {page});
    await click(page, cellPoint(10), cellPoint(10));
    for (const at of [SAVE, [182, 56], SAVE, [182, 88]]) await click(page, ...at);
    await eventually(async () => {
      if (await page.evaluate(() => window.persistCalls) !== 1) fail(`persist asked ${await page.evaluate(() => window.persistCalls)} times after two saves`);
    });
  });

  const errors = page ? page.lifeErrors : [];
  await check('no script errors', async () => {
    if (errors.length) fail(errors.join('; '));
  });
} finally {
  await browser.close();
  server.close();
  if (failed && process.env.KEEP_WORK === '1') console.log(`kept ${work}`);
  else rmSync(work, {recursive: true, force: true});
}
process.exit(failed ? 1 : 0);
