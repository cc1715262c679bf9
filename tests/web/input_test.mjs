// The page's input as people use it: a finger on a phone (a drag paints
// every cell it crosses, a long press turns the help page and never paints,
// a touch held on "Запуск" is a single step, no arrow is drawn), a fast mouse
// stroke, the keyboard's focus (keys reach the program, never a page
// button; Tab walks the controls), and a hidden page that stops and resumes
// its run as if no time had passed.
// Usage: node input_test.mjs PAGE_FOLDER REFERENCE_FRAMES_PROGRAM
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {serve, launch, openPage, canvasRgba, canvasIndices, click, chordStop, pagePoint, viewCells, checks, fail,
        eventually, sleep, touch, burstDrag, setHidden, inFirefox} from './browser.mjs';

const [pageFolder, referenceProgram] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), 'life-web-input-'));
execFileSync(referenceProgram, [work]);
const server = await serve(pageFolder);
const result = checks(), {check} = result;
const RUN = [550, 15], HELP = [550, 421];
const cellPoint = c => 40 + 4 * c + 2;
const titleLine = page => page.$eval('#title', e => e.textContent);
const ROW = Array.from({length: 20}, (_, i) => `${30 + i},50`);

async function expectCells(page, want) {
  await eventually(async () => {
    const got = [...(await viewCells(page)).keys()].sort();
    if (got.join(' ') !== [...want].sort().join(' ')) fail(`the view shows ${got.length} cells: ${got.join(' ')}`);
  });
}

// The view's square against a frame of the headless backend (whose arrow
// lies elsewhere, and a finger draws none).
async function expectFrame(page, reference) {
  const want = readFileSync(join(work, reference + '.rgb'));
  await eventually(async () => {
    const got = await canvasRgba(page);
    let wrong = 0;
    for (let y = 40; y <= 440; y++)
      for (let x = 40; x <= 440; x++) {
        const p = y * 640 + x;
        if (got[4 * p] !== want[3 * p] || got[4 * p + 1] !== want[3 * p + 1] || got[4 * p + 2] !== want[3 * p + 2]) wrong++;
      }
    if (wrong) fail(`${wrong} pixels of the view differ from the headless frame "${reference}"`);
  });
}

// The screen pixels that differ from light grey in the arrow's box at (x, y).
async function arrowPixels(page, x, y) {
  const screen = await canvasIndices(page);
  let n = 0;
  for (let dy = 0; dy < 19; dy++)
    for (let dx = 0; dx < 11; dx++) n += screen[(y + dy) * 640 + x + dx] !== 7;
  return n;
}

const tap = (page, x, y, hold = 60) => touch(page, [[x, y]], {hold});

// The stroke table: 20 cells of a row at 1:1 (cells 30 … 49 of row 50) and at
// 5:1 from the origin (0, 0) (cells 0 … 19 of row 10), with the pointer's
// samples `apart` CSS pixels apart. Gives the screen pixels of the samples.
// A stroke paints a cell each time it has gone a pitch from the last one, so
// it ends a cell past the 20th (at 5:1 past the view's edge), where samples
// that do not fall on the pitch would leave the 20th less than a pitch away.
async function strokeSamples(page, zoom, apart) {
  const width = await page.$eval('#screen', e => e.getBoundingClientRect().width);
  const step = apart * 640 / width;  // screen pixels a sample
  const [from, to, y] = zoom === 1 ? [cellPoint(30), cellPoint(50), cellPoint(50)] : [50, 450, 250];
  const points = [];
  for (let x = from; x < to; x += step) points.push([x, y]);
  points.push([to, y]);
  return points;
}

// The 20 cells the stroke table's stroke crosses, as the view shows them.
async function strokeCellsShown(page, zoom) {
  const screen = await canvasIndices(page);
  const missing = [];
  for (let c = 0; c < 20; c++) {
    const [x, y] = zoom === 1 ? [cellPoint(30 + c), cellPoint(50)] : [40 + 20 * c + 10, 250];
    if (screen[y * 640 + x] !== 4) missing.push(c);
  }
  return missing;
}

// Opens the page afresh at 1:1, or at 5:1 from the origin (0, 0) through
// "Масштаб", "   5:1" and a press on the top-left cell.
async function freshView(browser, page, zoom, press) {
  await openPage(browser, server.url, {page});
  await sleep(200);
  if (zoom === 5) {
    for (const [x, y] of [[550, 47], [182, 120], [41, 41]]) {
      await press(x, y);
      await sleep(150);
    }
    await eventually(async () => {
      if ((await canvasIndices(page))[60 * 640 + 42] !== 0) fail('the view is not at 5:1');
    });
  }
}

// Each case of the stroke table, by the given stroke; fails with the cells
// each case painted.
async function strokeTable(browser, page, stroke, press) {
  const wrong = [];
  for (const zoom of [1, 5])
    for (const apart of [1, 2, 4, 8]) {
      await freshView(browser, page, zoom, press);
      await stroke(await strokeSamples(page, zoom, apart));
      let missing = [];
      await eventually(async () => {
        missing = await strokeCellsShown(page, zoom);
        if (missing.length) fail('');
      }, 2000).catch(() => {});
      const n = 20 - missing.length;
      console.log(`   ${zoom}:1, samples ${apart} CSS px apart: ${n} of 20 cells` +
                  (missing.length ? ` (not ${missing.join(', ')})` : ''));
      if (n !== 20) wrong.push(`${zoom}:1 ${apart} px: ${n}`);
    }
  if (wrong.length) fail(`strokes of 20 cells painted ${wrong.join(', ')}`);
}
const along = (from, to, y) => Array.from({length: to - from + 1}, (_, i) => [from + i, y]);

try {
  // A phone held upright: 390 x 844 CSS pixels at 3 device pixels each.
  let browser = await launch({width: 390, height: 844, scale: 3, touchScreen: true});
  let page = await browser.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 0, isMobile: true, hasTouch: true});
  await openPage(browser, server.url, {page});
  await sleep(300);

  await check('a touch drag across 20 cells paints all 20, slow or fast (one screen pixel a report)', async () => {
    for (const burst of [false, true]) {
      await openPage(browser, server.url, {page});
      await touch(page, along(cellPoint(30), cellPoint(49), cellPoint(50)), {burst, lead: 20});
      await expectCells(page, ROW);
    }
  });

  await check('the stroke table by touch: 20 cells at 1:1 and 5:1 with samples 1, 2, 4 and 8 CSS px apart', async () => {
    await strokeTable(browser, page, points => touch(page, points), (x, y) => tap(page, x, y));
  });

  await check('no arrow is drawn after a touch; a tap paints one cell', async () => {
    await openPage(browser, server.url, {page});
    await tap(page, cellPoint(30), cellPoint(52));
    await expectCells(page, ['30,52']);
    await tap(page, 620, 300);
    await sleep(200);
    const n = await arrowPixels(page, 620, 300);
    if (n) fail(`${n} pixels of an arrow at the touch`);
  });

  await check('a touch held still half a second paints nothing and turns the help page', async () => {
    await openPage(browser, server.url, {page});
    await touch(page, [[cellPoint(60), cellPoint(60)]], {hold: 800});
    await sleep(300);
    await expectCells(page, []);
    await tap(page, ...HELP);
    await expectFrame(page, 'help1');
    await touch(page, [[620, 300]], {hold: 800});
    await expectFrame(page, 'help2');
    await touch(page, [[620, 300]], {hold: 800});
    await eventually(async () => {
      if ((await canvasIndices(page))[42 * 640 + 42] !== 15) fail('the view is not back after the second long press');
    });
  });

  await check('a touch on "Запуск" held past the quarter second is a single step; a tap starts a run', async () => {
    await openPage(browser, server.url, {page});
    for (const y of [49, 50, 51]) await tap(page, cellPoint(50), cellPoint(y));
    await expectCells(page, ['50,49', '50,50', '50,51']);
    await tap(page, ...RUN, 400);
    await expectCells(page, ['49,50', '50,50', '51,50']);
    await eventually(async () => {
      const title = await titleLine(page);
      if (!title.includes('шаг 1 ')) fail(`the title reads "${title}"`);
    });
    await tap(page, ...RUN);
    await sleep(600);
    await tap(page, ...RUN);
    await eventually(async () => {
      const steps = Number((await titleLine(page)).match(/шаг (\d+)/)?.[1]);
      if (!(steps > 3)) fail(`the title reads "${await titleLine(page)}" after a run of half a second`);
    });
  });
  await check('the touch controls: each a finger\'s size, each doing what its key does', async () => {
    await openPage(browser, server.url, {page});
    await sleep(300);
    const coarse = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
    if (!coarse) fail('the phone\'s pointer is not coarse');
    const sizes = await page.$$eval('#touch [data-command]', es => es.map(e => {
      const b = (e.closest('label') || e).getBoundingClientRect();
      return {command: e.getAttribute('data-command'), width: b.width, height: b.height, bottom: b.bottom};
    }));
    const names = sizes.map(s => s.command).join(' ');
    if (names !== 'run step back undo redo random clear pace') fail(`the touch controls are ${names}`);
    const small = sizes.filter(s => s.width < 44 || s.height < 44);
    if (small.length) fail(`smaller than 44 × 44: ${JSON.stringify(small)}`);
    const canvasBottom = await page.$eval('#screen', e => e.getBoundingClientRect().bottom);
    if (sizes.some(s => s.bottom - 44 < canvasBottom - 1)) fail('a touch control lies over the picture');
    const cells = async () => Number((await titleLine(page)).match(/клеток (\d+)/)?.[1]);
    const stepNow = async () => Number((await titleLine(page)).match(/шаг (\d+)/)?.[1]);
    const press = command => page.$eval(`#touch [data-command=${command}]`, e => e.click());
    const expect = async (what, test) => eventually(async () => {
      if (!(await test())) fail(`${what}: the title reads "${await titleLine(page)}"`);
    });
    await press('random');
    await expect('random', async () => (await cells()) > 3000);
    const random = await cells();
    await press('step');
    await expect('step', async () => (await stepNow()) === 1);
    await press('back');
    await expect('back', async () => (await stepNow()) === 0 && (await cells()) === random);
    await press('clear');
    await expect('clear', async () => (await cells()) === 0);
    await press('undo');
    await expect('undo', async () => (await cells()) === random);
    await press('redo');
    await expect('redo', async () => (await cells()) === 0);
    await page.$eval('#touch [data-command=pace]', e => {
      e.value = '3';
      e.dispatchEvent(new Event('input', {bubbles: true}));
    });
    await expect('pace at the ladder\'s fourth step', async () => (await titleLine(page)).includes('10 шаг/с'));
    await press('run');
    await sleep(1200);
    await press('run');
    await sleep(1500);  // the title line follows at most once a second
    const ran = await stepNow();
    await sleep(1500);
    if (!(ran >= 5 && ran <= 25)) fail(`a run of about a second at 10 a second made ${ran} steps`);
    if (await stepNow() !== ran) fail('the second press did not stop the run');
  });

  await check('on a phone lying on its side the touch controls stand beside the picture', async () => {
    await page.setViewport({width: 844, height: 390, deviceScaleFactor: 0, isMobile: true, hasTouch: true});
    await openPage(browser, server.url, {page});
    await sleep(400);
    const r = await page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect(), t = document.getElementById('touch').getBoundingClientRect();
      return {canvasRight: c.right, canvasWidth: c.width, touchLeft: t.left, touchTop: t.top, width: innerWidth};
    });
    if (r.touchLeft < r.canvasRight - 0.5) fail(`the controls begin at ${r.touchLeft}, the picture ends at ${r.canvasRight}`);
    console.log(`   844 × 390: the picture ${r.canvasWidth.toFixed(0)} CSS px wide, the controls from x = ${r.touchLeft.toFixed(0)}`);
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 0, isMobile: true, hasTouch: true});
  });
  await browser.close();

  // A desktop with a mouse.
  browser = await launch({width: 1280, height: 800});
  page = await browser.newPage();
  await openPage(browser, server.url, {page});
  await sleep(300);

  await check('with a mouse the touch controls are not shown', async () => {
    if (!(await page.$eval('#touch', e => e.hidden && getComputedStyle(e).display === 'none'))) fail('the touch controls show');
  });

  await check('a fast mouse stroke across 20 cells paints all 20; the arrow is drawn for a mouse', async () => {
    const from = await pagePoint(page, cellPoint(30), cellPoint(50)), to = await pagePoint(page, cellPoint(49), cellPoint(50));
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    // Every move sent at once: the browser takes them as fast as it can and
    // hands them over coalesced, many to a display frame.
    const start = Date.now();
    await burstDrag(page, from, to.x - from.x);
    const ms = Date.now() - start;
    await page.mouse.up();
    const p = await pagePoint(page, 620, 300);
    await page.mouse.move(p.x, p.y);
    await expectCells(page, ROW);
    console.log(`   ${to.x - from.x} moves in ${ms} ms`);
    await eventually(async () => {
      if (!(await arrowPixels(page, 620, 300))) fail('no arrow under the mouse');
    });
  });

  await check('the stroke table by mouse: 20 cells at 1:1 and 5:1 with samples 1, 2, 4 and 8 CSS px apart', async () => {
    const stroke = async points => {
      const r = await page.evaluate(() => {
        const b = document.getElementById('screen').getBoundingClientRect();
        return {left: b.left, top: b.top, width: b.width, height: b.height};
      });
      const css = ([x, y]) => ({x: r.left + (x + 0.5) * r.width / 640, y: r.top + (y + 0.5) * r.height / 480});
      const first = css(points[0]);
      await page.mouse.move(first.x, first.y);
      await page.mouse.down();
      for (const p of points.slice(1)) {
        const q = css(p);
        await page.mouse.move(q.x, q.y);
      }
      await page.mouse.up();
    };
    await strokeTable(browser, page, stroke, (x, y) => click(page, x, y));
    await openPage(browser, server.url, {page});
    await sleep(300);
  });

  await check('after a page button, a press on the canvas takes the keys: Space runs and stops, Enter fires no button', async () => {
    await page.click('#download');  // slot 1 is empty: the page says so
    await eventually(async () => {
      if (!(await page.$eval('#status', e => e.textContent)).includes('пусто')) fail('the download button said nothing');
    });
    await page.$eval('#status', e => { e.textContent = ''; });
    await click(page, 620, 300);
    if (await page.evaluate(() => document.activeElement.id) !== 'screen') fail('the canvas did not take the focus');
    const steps = async () => Number((await titleLine(page)).match(/шаг (\d+)/)?.[1]);
    await page.keyboard.press(' ');
    await sleep(1500);
    await page.keyboard.press(' ');
    await page.keyboard.press('Enter');
    await sleep(1200);
    const ran = await steps();
    await sleep(1200);
    if (!(ran > 5)) fail(`after Space the title reads "${await titleLine(page)}"`);
    if (await steps() !== ran) fail('the second Space did not stop the run');
    const said = await page.$eval('#status', e => e.textContent);
    if (said) fail(`a key pressed the page's button: "${said}"`);
    await page.keyboard.press('+');
    await eventually(async () => {
      if (!(await titleLine(page)).includes('120 шаг/с')) fail(`after "+" the title reads "${await titleLine(page)}"`);
    });
  });

  await check('Tab walks from the canvas through every control in order', async () => {
    const order = [];
    for (let i = 0; i < 9; i++) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.tagName));
    }
    const want = ['fullscreen', 'link', 'rle', 'png', 'library', 'chart-toggle', 'slot', 'download', 'upload'];
    if (order.slice(0, want.length).join(' ') !== want.join(' ')) fail(`Tab goes ${order.join(' → ')}`);
  });

  await check('a hidden page draws nothing and its run pauses; shown again, it goes on', async () => {
    await openPage(browser, server.url + '?pace=10', {page});
    await sleep(300);
    await click(page, cellPoint(10), cellPoint(10));
    await click(page, ...RUN);
    const started = Date.now();
    await sleep(800);
    await setHidden(page, true);
    const hiddenAt = Date.now();
    await eventually(async () => {
      if (await page.evaluate(() => document.visibilityState) !== 'hidden') fail('the page is not hidden');
    });
    await sleep(300);
    const frames = await page.evaluate(() => Module.screen.frames);
    await sleep(3000);
    const later = await page.evaluate(() => Module.screen.frames);
    if (later !== frames) fail(`${later - frames} frames drawn while hidden`);
    await setHidden(page, false);
    const shownAt = Date.now();
    await sleep(800);
    page.lifeOutput.length = 0;
    await chordStop(page);
    const stoppedAt = Date.now();
    const report = await eventually(async () => {
      const line = page.lifeOutput.find(l => /^Maked -?\d+ steps\.$/.test(l.trim()));
      if (!line) fail('no report');
      return Number(line.match(/-?\d+/)[0]);
    });
    // At 10 a second: the time shown, give or take, never the time hidden.
    const shown = (hiddenAt - started + stoppedAt - shownAt) / 1000;
    if (report > 10 * shown + 5) fail(`${report} generations in ${shown.toFixed(1)} s shown: the run went on while hidden`);
    if (report < 10) fail(`only ${report} generations: the run did not go on after the page came back`);
    if (await page.evaluate(() => Module.screen.frames) <= later) fail('nothing drawn after the page came back');
  });
  await browser.close();
} finally {
  server.close();
  rmSync(work, {recursive: true, force: true});
}
process.exit(result.failed ? 1 : 0);
