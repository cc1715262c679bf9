// The picture painted by the worker that holds the page's canvas is the
// picture the page's own thread paints where a browser cannot hand a canvas
// over: the same device pixels in a screenshot, at a whole multiple, scaled
// down smoothly, after the window changes size and during a run; and the
// page ends cleanly with its canvas in the worker.
// Usage: node painter_test.mjs PAGE_FOLDER
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {serve, launch, openPage, click, decodePng, canvasIndices, viewCells, checks, fail, eventually, sleep} from './browser.mjs';

const [pageFolder] = process.argv.slice(2);
const server = await serve(pageFolder);
const result = checks(), {check} = result;

// The canvas's device pixels in a screenshot, as 0xRRGGBB numbers.
async function canvasPixels(page) {
  const box = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return {left: b.left, top: b.top, width: b.width, height: b.height, ratio: devicePixelRatio};
  });
  const shot = decodePng(Buffer.from(await page.screenshot({encoding: 'binary'})));
  const x0 = Math.round(box.left * box.ratio), y0 = Math.round(box.top * box.ratio);
  const w = Math.round(box.width * box.ratio), h = Math.round(box.height * box.ratio);
  const pixels = new Uint32Array(w * h);
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) pixels[y * w + x] = shot.rgb(x0 + x, y0 + y);
  return {w, h, pixels};
}

function firstDifference(a, b) {
  if (a.w !== b.w || a.h !== b.h) return `${a.w} × ${a.h} against ${b.w} × ${b.h} device pixels`;
  for (let i = 0; i < a.pixels.length; i++)
    if (a.pixels[i] !== b.pixels[i])
      return `at ${i % a.w},${Math.floor(i / a.w)}: ${a.pixels[i].toString(16)} against ${b.pixels[i].toString(16)}`;
  return null;
}

// The page in a browser of the given size; without a worker when asked
// (the browser then lacks transferControlToOffscreen, as older ones do).
async function openIn(browser, {worker}) {
  const page = await browser.newPage();
  if (!worker)
    await page.evaluateOnNewDocument(() => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; });
  await openPage(browser, server.url + '?pace=max', {page});
  const handed = await page.evaluate(() => {
    try {
      document.getElementById('screen').getContext('2d');
      return false;
    } catch (e) {
      return true;  // a canvas handed to a worker has no context here
    }
  });
  if (handed !== worker) fail(worker ? 'the canvas was not handed to a worker' : 'the canvas went to a worker');
  return page;
}

// Both pages show the same frames: the start screen, a still soup after a
// run, each after the window's size changes.
const SIZES = [
  {width: 1400, height: 1100},  // scaled down smoothly
  {width: 1920, height: 1200},  // two device pixels a screen pixel
];
const browser = await launch(SIZES[0]);
try {
  const pages = [];
  await check('the canvas goes to a worker where the browser can hand it over, and stays here otherwise', async () => {
    pages.push(await openIn(browser, {worker: true}), await openIn(browser, {worker: false}));
  });
  if (pages.length === 2) {
    async function same(what) {
      await check(`${what}: the worker's picture is the page thread's, pixel for pixel`, async () => {
        await eventually(async () => {
          const seen = [];
          for (const p of pages) {
            await p.bringToFront();
            await sleep(100);
            seen.push(await canvasPixels(p));
          }
          const d = firstDifference(seen[0], seen[1]);
          if (d) fail(d);
        });
      });
    }
    for (const s of SIZES) {
      for (const p of pages) await p.setViewport({...s, deviceScaleFactor: 0});
      await same(`start, ${s.width} × ${s.height}`);
    }
    // Cells painted and a run: a blinker and a block, which after any
    // number of generations look the same on both pages but for the blinker's phase.
    for (const p of pages) {
      for (const [x, y] of [[40, 60], [41, 60], [42, 60], [60, 60], [61, 60], [60, 61], [61, 61]])
        await click(p, 42 + 4 * x, 42 + 4 * y);
      await click(p, 550, 15);  // a click on Run: the run goes on
      await sleep(300);
      await click(p, 550, 15);  // stopped
      await sleep(200);
      // The blinker's phase made the same: one more generation on the page
      // whose blinker stands upright (the title line, shown at most once a
      // second, may not yet have the last step count).
      if ((await canvasIndices(p))[(40 + 4 * 59 + 2) * 640 + 40 + 4 * 41 + 2] === 4) {
        await p.keyboard.press('n');
        await sleep(200);
      }
    }
    await same('after a run');
    for (const p of pages) await p.setViewport({...SIZES[0], deviceScaleFactor: 0});
    await same(`after a run, back at ${SIZES[0].width} × ${SIZES[0].height}`);
  }
  // A glider run: the picture on screen (the browser's own screenshot, not
  // the frames handed over) changes between two captures, whoever paints.
  const GLIDER = [[11, 10], [12, 11], [10, 12], [11, 12], [12, 12]];
  async function runShowsOnScreen(page) {
    await page.bringToFront();
    await eventually(async () => {
      if ((await canvasPixels(page)).pixels.every(p => p === 0)) fail('the canvas on screen is black');
    });
    for (const [x, y] of GLIDER) await click(page, 42 + 4 * x, 42 + 4 * y);
    await click(page, 550, 15);  // Запуск
    await sleep(300);
    const first = await canvasPixels(page);
    await sleep(500);
    const second = await canvasPixels(page);
    await click(page, 550, 15);
    if (!firstDifference(first, second)) fail('the canvas on screen did not change during the run');
  }
  await check('a glider run changes the canvas on screen between two captures, painted by the worker', async () => {
    const page = await openPage(browser, server.url);
    await runShowsOnScreen(page);
    const painter = await page.evaluate(() => Module.screen.painter);
    if (painter !== 'worker') fail(`the picture is painted by ${painter}`);
    await page.close();
  });

  // A worker that fails at its second frame: the page's thread paints on a
  // canvas of its own in the worker's place, and the pointer follows it.
  await check('a worker that fails to paint a frame: the page paints, the same picture, and clicks still paint', async () => {
    const script = readFileSync(join(pageFolder, 'life_painter.js'), 'utf8');
    const failing = script.replace('painter.frame(m.frame);',
                                   "if (++self.framesSeen > 1) throw new Error('a frame refused'); painter.frame(m.frame);")
      .replace('function lifePaintingWorker() {', 'function lifePaintingWorker() {\n  self.framesSeen = 0;');
    if (failing === script) fail('the worker\'s script has no painter.frame call to break');
    const broken = await serve(pageFolder, {replaced: {'life_painter.js': failing}});
    try {
      const page = await openPage(browser, broken.url);
      await click(page, 620, 300);  // a frame more: the pointer drawn
      await page.waitForFunction(() => Module.screen.painter === 'page', {timeout: 5000});
      await runShowsOnScreen(page);
      const state = await page.evaluate(() => ({painter: Module.screen.painter, why: Module.screen.workerFailure,
                                                 canvases: document.querySelectorAll('#stage canvas').length}));
      if (state.painter !== 'page' || !/a frame refused/.test(state.why))
        fail(`the painter is ${state.painter} (${state.why})`);
      if (state.canvases !== 1) fail(`${state.canvases} canvases in the page`);
      await click(page, 42 + 4 * 70, 42 + 4 * 70);
      await click(page, 620, 300);  // the pointer off the view
      await eventually(async () => {
        if (!(await viewCells(page)).has('70,70')) fail('a click on the canvas in the worker\'s place painted nothing');
      });
      await page.close();
    } finally {
      broken.stop();
    }
  });

  // Under the policy the page's README suggests the worker, a script of the
  // page's own origin, starts; where workers are refused the page paints.
  for (const [policy, painter] of [["default-src 'self'; script-src 'self' 'wasm-unsafe-eval'", 'worker'],
                                   ["default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'none'", 'page']]) {
    await check(`under Content-Security-Policy "${policy}" the picture is drawn (by the ${painter})`, async () => {
      const strict = await serve(pageFolder, {headers: {'Content-Security-Policy': policy}});
      try {
        const page = await openPage(browser, strict.url);
        await runShowsOnScreen(page);
        const seen = await page.evaluate(() => Module.screen.painter);
        if (seen !== painter) fail(`the picture is painted by ${seen}`);
        await page.close();
      } finally {
        strict.stop();
      }
    });
  }

  await check('the program ends and the page says so, its canvas in the worker', async () => {
    const page = pages[0];
    await page.bringToFront();  // a page in a tab behind is hidden, and stopped
    await click(page, 550, 455);  // Выход
    await eventually(async () => {
      const shown = await page.evaluate(() => getComputedStyle(document.getElementById('ended')).display);
      if (shown !== 'flex') fail(`the end is not shown (${shown})`);
    });
    if (page.lifeErrors.length) fail(`script errors: ${page.lifeErrors.join('; ')}`);
  });
} finally {
  await browser.close();
  server.stop();
}
process.exit(result.failed ? 1 : 0);
