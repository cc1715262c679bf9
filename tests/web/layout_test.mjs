// The canvas in windows of several sizes and densities, a phone's among
// them: the largest 4:3 box the room beside the controls allows, a whole
// multiple of the screen in device pixels when one fills 90 % of it, on
// whole device pixels, the backing store at the canvas's size, the page never
// wider or taller than the window, and every grid line of the view seen in
// the screenshot (each exactly the scale wide at a whole multiple).
// Usage: node layout_test.mjs PAGE_FOLDER
import {serve, launch, openPage, decodePng, deviceRatio, checks, fail, eventually, sleep} from './browser.mjs';

const [pageFolder] = process.argv.slice(2);
const server = await serve(pageFolder);
const result = checks(), {check} = result;
const outcome = () => result.failed;

const WINDOWS = [
  {width: 1280, height: 800, scale: 1},
  {width: 1920, height: 969, scale: 1},
  {width: 1400, height: 1100, scale: 1},
  {width: 1280, height: 720, scale: 1.5},
  {width: 1280, height: 800, scale: 1.75},
  {width: 390, height: 844, scale: 3, phone: true},
  // Rooms where a whole multiple fills 90 %: 1, 2 and 3 device pixels a screen pixel.
  {width: 800, height: 680, scale: 1},
  {width: 1920, height: 1200, scale: 1},
  {width: 1440, height: 900, scale: 2},
];

// The grid lines along screen row y (a row through the middle of a row of
// cells), from the screenshot's device pixels: the runs of dark pixels
// across the view.
function darkRuns(shot, box, ratio, y) {
  const sy = Math.floor((box.top + (y + 0.5) * box.height / 480) * ratio);
  const from = Math.floor((box.left + 38 * box.width / 640) * ratio), to = Math.ceil((box.left + 442 * box.width / 640) * ratio);
  const runs = [];
  let start = -1;
  for (let x = from; x <= to; x++) {
    const c = shot.rgb(x, sy);
    const light = ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
    // A line scaled down smoothly is grey rather than black: dark enough.
    if (light < 3 * 170) {
      if (start < 0) start = x;
    } else if (start >= 0) {
      runs.push({at: start, width: x - start});
      start = -1;
    }
  }
  return runs;
}

for (const w of WINDOWS) {
  const name = `${w.width} × ${w.height} at ${w.scale}${w.phone ? ' (a phone, touch)' : ''}`;
  const browser = await launch(w);
  try {
    const page = await browser.newPage();
    if (w.phone) await page.setViewport({width: w.width, height: w.height, deviceScaleFactor: 0, isMobile: true, hasTouch: true});
    await openPage(browser, server.url, {page});
    await sleep(300);
    let seen;
    await check(`${name}: the canvas is the largest 4:3 box of the room, on whole device pixels`, async () => {
      seen = await eventually(async () => {
        const s = await page.evaluate(() => {
          const c = document.getElementById('screen'), b = c.getBoundingClientRect();
          const below = document.getElementById('below').getBoundingClientRect();
          return {ratio: devicePixelRatio, left: b.left, top: b.top, width: b.width, height: b.height,
                  // A canvas handed to the painting worker is sized there, which says what it has.
                  backing: (window.Module && Module.screen && Module.screen.backing) || [c.width, c.height], belowHeight: below.height, belowBottom: below.bottom,
                  innerWidth, innerHeight, scrollWidth: document.documentElement.scrollWidth,
                  scrollHeight: document.documentElement.scrollHeight};
        });
        if (Math.abs(s.ratio - deviceRatio(w.scale)) > 1e-9) fail(`device pixel ratio ${s.ratio}`);
        const dw = Math.round(s.width * s.ratio), dh = Math.round(s.height * s.ratio);
        if (s.backing[0] !== dw || s.backing[1] !== dh)
          fail(`backing store ${s.backing} for a canvas of ${dw} × ${dh} device pixels`);
        return s;
      });
      const s = seen;
      const dw = Math.round(s.width * s.ratio), dh = Math.round(s.height * s.ratio);
      if (dw * 3 !== dh * 4) fail(`${dw} × ${dh} device pixels is not 4:3`);
      for (const [what, v] of [['left', s.left], ['top', s.top], ['width', s.width], ['height', s.height]])
        if (Math.abs(v * s.ratio - Math.round(v * s.ratio)) > 0.02) fail(`${what} ${v} CSS px is not a whole device pixel`);
      if (s.scrollWidth > s.innerWidth || s.scrollHeight > s.innerHeight || s.belowBottom > s.innerHeight + 0.5)
        fail(`the page is ${s.scrollWidth} × ${s.scrollHeight} in a window of ${s.innerWidth} × ${s.innerHeight}`);
      const box = Math.min(s.innerWidth * s.ratio, (s.innerHeight - s.belowHeight) * s.ratio * 4 / 3);
      const whole = Math.floor(box / 640);
      if (whole >= 1 && 640 * whole >= 0.9 * box) {
        if (dw !== 640 * whole) fail(`${dw} device pixels wide; ${640 * whole} (×${whole}) fills ${box.toFixed(0)}`);
      } else if (dw < box - 6 || dw > box + 1) {
        fail(`${dw} device pixels wide in a box of ${box.toFixed(1)}`);
      }
      if (w.phone && dw < s.innerWidth * s.ratio - 5) fail(`on the phone the canvas is ${s.width} CSS px of ${s.innerWidth}`);
      if (process.env.VERBOSE) console.log(JSON.stringify(s));
      console.log(`   canvas ${s.width.toFixed(1)} × ${s.height.toFixed(1)} CSS px, ${dw} × ${dh} device px`);
    });

    await check(`${name}: every grid line of the view is seen, none doubled`, async () => {
      const shot = decodePng(Buffer.from(await page.screenshot({encoding: 'binary'})));
      const ratio = seen.ratio;
      const dw = Math.round(seen.width * ratio), k = dw / 640;
      for (const row of [42, 202, 438]) {
        const runs = darkRuns(shot, seen, ratio, row);
        if (runs.length !== 101) fail(`row ${row}: ${runs.length} grid lines seen, not 101`);
        if (Number.isInteger(k)) {
          const wrong = runs.filter((r, i) => r.width !== k || (i && r.at - runs[i - 1].at !== 4 * k));
          if (wrong.length) fail(`row ${row}: lines not ${k} device px wide and ${4 * k} apart: ${JSON.stringify(wrong.slice(0, 3))}`);
        }
      }
    });
    if (w.width === 1280 && w.height === 800 && w.scale === 1)
      await check(`${name}: full screen gives the canvas the whole screen`, async () => {
        await page.click('#fullscreen');
        await eventually(async () => {
          const s = await page.evaluate(() => ({full: !!document.fullscreenElement, width: screen.width, height: screen.height,
                                                 canvas: document.getElementById('screen').getBoundingClientRect().width}));
          const box = Math.min(s.width, s.height * 4 / 3);
          if (!s.full || s.canvas < box - 4) fail(`the canvas is ${s.canvas} px wide on a ${s.width} × ${s.height} screen`);
        });
      });
  } finally {
    await browser.close();
  }
}
server.close();
process.exit(outcome() ? 1 : 0);
