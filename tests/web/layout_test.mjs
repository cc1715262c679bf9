// The canvas in windows of several sizes and densities, phones' among them
// (held upright and lying on their side, with touch): at least 90 % of the
// widest 4:3 box of the whole window, a whole multiple of the screen in
// device pixels when one is that large, on whole device pixels, the backing
// store at the canvas's size, the page never wider or taller than the
// window, the same box with a message showing and with the help open, and
// every grid line of the view seen in the screenshot (each exactly the
// scale wide at a whole multiple). Full screen: the picture as large, the
// step count still on screen. In Chromium (Firefox has no layout-shift
// entries) nothing moves after the first paint, painted before page.js has
// come: the style sheet alone lays the page out as the script does.
// Usage: node layout_test.mjs PAGE_FOLDER
import {serve, launch, openPage, decodePng, deviceRatio, checks, fail, eventually, sleep, inFirefox} from './browser.mjs';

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
  {width: 568, height: 320, scale: 2, phone: true},
  {width: 640, height: 360, scale: 2, phone: true},
  {width: 844, height: 390, scale: 2, phone: true},
  {width: 320, height: 568, scale: 2, phone: true},
  {width: 390, height: 844, scale: 2, phone: true},
  {width: 800, height: 680, scale: 1},
  {width: 1920, height: 1200, scale: 1},
  // Windows where a whole multiple is 90 % of the box: 1, 2 and 3 device
  // pixels a screen pixel.
  {width: 860, height: 520, scale: 1},
  {width: 1600, height: 1040, scale: 1},
  {width: 1200, height: 780, scale: 2},
  // Windows where a whole multiple is 90 % of the box but would not leave
  // the panel its room, beside the canvas and under it.
  {width: 800, height: 520, scale: 1},
  {width: 700, height: 600, scale: 1},
];
const shares = [];  // the table: window, share, share with a message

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

// The canvas's box and the panel's, as the page has them now.
const boxes = page => page.evaluate(() => {
  const c = document.getElementById('screen'), b = c.getBoundingClientRect();
  const side = document.getElementById('side').getBoundingClientRect();
  return {ratio: devicePixelRatio, left: b.left, top: b.top, width: b.width, height: b.height,
          // A canvas handed to the painting worker is sized there, which says what it has.
          backing: (window.Module && Module.screen && Module.screen.backing) || [c.width, c.height],
          side: {left: side.left, top: side.top, right: side.right, bottom: side.bottom},
          innerWidth, innerHeight, scrollWidth: document.documentElement.scrollWidth,
          scrollHeight: document.documentElement.scrollHeight};
});
const boxText = s => `${s.left} ${s.top} ${s.width} × ${s.height}`;
// The canvas's width as a share of the widest 4:3 box of the window.
const shareOf = s => s.width / Math.min(s.innerWidth, s.innerHeight * 4 / 3);

for (const w of WINDOWS) {
  const name = `${w.width} × ${w.height} at ${w.scale}${w.phone ? ' (a phone, touch)' : ''}`;
  const browser = await launch({...w, touchScreen: !!w.phone});
  try {
    const page = await browser.newPage();
    if (w.phone) await page.setViewport({width: w.width, height: w.height, deviceScaleFactor: 0, isMobile: true, hasTouch: true});
    await openPage(browser, server.url, {page});
    await sleep(300);
    let seen;
    await check(`${name}: the canvas is at least 90 % of the window's widest 4:3 box, on whole device pixels`, async () => {
      seen = await eventually(async () => {
        const s = await boxes(page);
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
      if (s.scrollWidth > s.innerWidth || s.scrollHeight > s.innerHeight ||
          s.side.right > s.innerWidth + 0.5 || s.side.bottom > s.innerHeight + 0.5)
        fail(`the page is ${s.scrollWidth} × ${s.scrollHeight}, its panel ends at ${s.side.right}, ${s.side.bottom}, ` +
             `in a window of ${s.innerWidth} × ${s.innerHeight}`);
      if (s.left < 0 || s.top < 0 || s.left + s.width > s.innerWidth + 0.5 || s.top + s.height > s.innerHeight + 0.5)
        fail(`the canvas ${boxText(s)} is not inside the window`);
      if (s.left + s.width > s.side.left + 0.5 && s.top + s.height > s.side.top + 0.5)
        fail(`the canvas ${boxText(s)} reaches over the panel at ${s.side.left}, ${s.side.top}`);
      const box = Math.min(s.innerWidth * s.ratio, s.innerHeight * s.ratio * 4 / 3);
      const whole = Math.floor(box / 640);
      // A whole multiple that would take the panel's room (180 CSS px beside
      // the canvas, 135 under it) is passed over.
      const beside = s.innerWidth * 3 >= s.innerHeight * 4;
      const room = beside ? (s.innerWidth - 180) * s.ratio : (s.innerHeight - 135) * s.ratio * 4 / 3;
      const fits = 640 * whole <= Math.max(room, Math.ceil(0.9 * box / 4) * 4) + 0.5;
      if (whole >= 1 && 640 * whole >= 0.9 * box && fits) {
        if (dw !== 640 * whole) fail(`${dw} device pixels wide; ${640 * whole} (×${whole}) is 90 % of ${box.toFixed(0)}`);
      } else if (dw < 0.9 * box - 0.5 || dw > box + 0.5) {
        fail(`${dw} device pixels wide in a window whose widest 4:3 box is ${box.toFixed(1)}`);
      }
      if (w.phone && w.height > w.width && dw < s.innerWidth * s.ratio - 5)
        fail(`on the upright phone the canvas is ${s.width} CSS px of ${s.innerWidth}`);
      if (process.env.VERBOSE) console.log(JSON.stringify(s));
      console.log(`   canvas ${s.width.toFixed(1)} × ${s.height.toFixed(1)} CSS px, ${dw} × ${dh} device px, ` +
                  `${(100 * shareOf(s)).toFixed(0)} % of the box`);
    });

    await check(`${name}: a message, a long message and the help opened leave the canvas where it is`, async () => {
      const before = await boxes(page);
      const said = async (text, after) => {
        await eventually(async () => {
          const now = await page.$eval('#status', e => e.textContent);
          if (!now.includes(text)) fail(`the status line says "${now}"`);
        });
        await sleep(100);  // a page that moved the picture for it has done so by now
        const s = await boxes(page);
        if (boxText(s) !== boxText(before)) fail(`${after}: the canvas is at ${boxText(s)}, was ${boxText(before)}`);
        return s;
      };
      await page.$eval('#download', e => e.click());  // slot 1 is empty: the page says so
      const s = await said('Поле 1 пусто', 'after the empty slot\'s message');
      await page.evaluate(() => { location.hash = '#rle=%'; });  // a link that does not decode: a long message
      await said('Образец в ссылке не прочитан', 'after the bad link\'s message');
      await page.$eval('#keys-box', e => { e.open = true; });
      await said('', 'with the help opened');
      await page.$eval('#keys-box', e => { e.open = false; });
      shares.push([`${w.width} × ${w.height} at ${w.scale}${w.phone ? ', touch' : ''}`, shareOf(before), shareOf(s)]);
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
    if (!inFirefox)
      await check(`${name}: nothing moves after the first paint, page.js arriving late (layout shift under 0.05)`, async () => {
        const late = await browser.newPage();
        if (w.phone) await late.setViewport({width: w.width, height: w.height, deviceScaleFactor: 0, isMobile: true, hasTouch: true});
        await late.evaluateOnNewDocument(() => {
          window.lifeShifts = [];
          new PerformanceObserver(list => {
            // Every shift: nothing is pressed here, though Chromium's phone
            // emulation marks its shifts as after an input.
            for (const e of list.getEntries())
              window.lifeShifts.push({value: e.value, what: e.sources.map(s => s.node?.id || s.node?.nodeName)});
          }).observe({type: 'layout-shift', buffered: true});
        });
        await late.setRequestInterception(true);
        late.on('request', r => {
          if (new URL(r.url()).pathname === '/page.js') setTimeout(() => r.continue(), 400);
          else r.continue();
        });
        await openPage(browser, server.url, {page: late});
        await sleep(1500);  // the title and the storage's message have come
        const shifts = await late.evaluate(() => window.lifeShifts);
        await late.close();
        const sum = shifts.reduce((a, e) => a + e.value, 0);
        console.log(`   layout shift ${sum.toFixed(4)}`);
        if (sum >= 0.05) fail(`layout shift ${sum.toFixed(3)}: ${JSON.stringify(shifts)}`);
      });
    if (w.width === 1280 && w.height === 800 && w.scale === 1)
      await check(`${name}: full screen gives the canvas the screen's 4:3 box and keeps the step count in sight`, async () => {
        await page.click('#fullscreen');
        await eventually(async () => {
          const s = await page.evaluate(() => {
            const t = document.getElementById('title'), r = t.getBoundingClientRect();
            const at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
            return {full: !!document.fullscreenElement, width: screen.width, height: screen.height,
                    canvas: document.getElementById('screen').getBoundingClientRect().width,
                    title: {left: r.left, top: r.top, right: r.right, bottom: r.bottom, text: t.textContent,
                            seen: !!at && t.contains(at)}};
          });
          const box = Math.min(s.width, s.height * 4 / 3);
          if (!s.full || s.canvas < box - 4) fail(`the canvas is ${s.canvas} px wide on a ${s.width} × ${s.height} screen`);
          const t = s.title;
          if (!t.seen || t.left < 0 || t.top < 0 || t.right > s.width || t.bottom > s.height || !/шаг 0/.test(t.text))
            fail(`the step count "${t.text}" is not in sight: ${JSON.stringify(t)}`);
        });
      });
  } finally {
    await browser.close();
  }
}
console.log('   the canvas\'s share of the widest 4:3 box: window, without a message, with one');
for (const [what, alone, said] of shares)
  console.log(`   ${what}: ${(100 * alone).toFixed(0)} %, ${(100 * said).toFixed(0)} %`);
server.close();
process.exit(outcome() ? 1 : 0);
