// Helpers of the browser tests: the page served from its build folder on
// 127.0.0.1, headless Chromium or Firefox driven by puppeteer-core, and looks at the
// canvas as 640 x 480 palette indices.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {existsSync, mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, extname, delimiter} from 'node:path';
import {inflateSync} from 'node:zlib';
import puppeteer from 'puppeteer-core';

// The driver must be the one package-lock.json records: another drives the
// browsers otherwise (puppeteer-core 24.9.0's touches are refused by
// Firefox ESR), and every check of that input fails for it.
{
  const here = new URL('.', import.meta.url);
  const locked = JSON.parse(readFileSync(new URL('package-lock.json', here)))
    .packages['node_modules/puppeteer-core'].version;
  const installed = JSON.parse(readFileSync(new URL('node_modules/puppeteer-core/package.json', here))).version;
  if (installed !== locked)
    throw new Error(`puppeteer-core ${installed} is installed, package-lock.json has ${locked}: ` +
                    'run tests/web/install_driver.sh (or tools/setup.sh test)');
}

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.css': 'text/css', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json'};

// Serves the files of folder (no sub-folders) on a free port of 127.0.0.1,
// as tools/serve_page.py does: a file's gzipped copy beside it (NAME.gz) to a
// browser that accepts gzip. Options: files to answer 404 for (missing),
// headers to add to every answer (headers), files served with other
// contents (replaced: name -> text), files whose answer is cut off half-way
// by a dropped connection (cut, a list the test may change). The server counts the bytes it
// sends (bytes) and can drop every connection at once (stop: the network is
// gone).
export async function serve(folder, {missing = [], headers = {}, replaced = {}, cut = []} = {}) {
  const sockets = new Set();
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://x').pathname.slice(1) || 'index.html';
    if (name.includes('/') || name.startsWith('.') || missing.includes(name)) {
      response.writeHead(404).end();
      return;
    }
    const head = {'Content-Type': TYPES[extname(name)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                  'Vary': 'Accept-Encoding', ...headers};
    // A copy the browser has is answered 304, by the file's time.
    const changed = await stat(join(folder, name)).then(t => t.mtime.toUTCString(), () => null);
    if (changed) head['Last-Modified'] = changed;
    if (changed && request.headers['if-modified-since'] === changed) {
      response.writeHead(304, head).end();
      return;
    }
    let body = name in replaced ? Buffer.from(replaced[name]) : null;
    if (!body && /\bgzip\b/.test(request.headers['accept-encoding'] || ''))
      body = await readFile(join(folder, name + '.gz')).then(b => { head['Content-Encoding'] = 'gzip'; return b; },
                                                               () => null);
    try {
      body = body || await readFile(join(folder, name));
    } catch {
      response.writeHead(404).end();
      return;
    }
    if (result.cut.includes(name)) {
      head['Content-Length'] = body.length;
      response.writeHead(200, head);
      response.write(body.subarray(0, body.length >> 1), () => response.socket?.destroy());
      return;
    }
    result.bytes += body.length;
    response.writeHead(200, head);
    response.end(body);
  });
  server.on('connection', socket => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  const result = {url: `http://127.0.0.1:${server.address().port}/`, bytes: 0, cut,
                  close: () => server.close(),
                  stop: () => {
                    server.close();
                    for (const s of sockets) s.destroy();
                  }};
  return result;
}

// The browser the tests drive: $LIFE_BROWSER, chromium (the default) or
// firefox. The page is tested in both.
export const browserName = process.env.LIFE_BROWSER || 'chromium';
export const inFirefox = browserName === 'firefox';
if (!['chromium', 'firefox'].includes(browserName)) throw new Error(`LIFE_BROWSER=${browserName}: chromium or firefox`);

// The first of the named programs found: $variable, or on PATH.
function findProgram(variable, names, install) {
  if (process.env[variable]) return process.env[variable];
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of names)
      if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error(`no ${names.join(' or ')} on PATH (${install})`);
}

// Chromium: $CHROMIUM, or the first of Debian's headless shell and Chromium
// found on PATH.
export function findChromium() {
  return findProgram('CHROMIUM', ['chromium-headless-shell', 'chromium'], 'tools/setup.sh test installs it');
}

// Firefox: $FIREFOX, or Debian's firefox-esr (or a firefox) on PATH.
export function findFirefox() {
  return findProgram('FIREFOX', ['firefox-esr', 'firefox'], 'tools/setup.sh test installs firefox-esr');
}

// The browser, its pages width x height CSS pixels at scale device pixels
// each: a real device scale (as a screen of that density gives), not the
// emulated one, under which the browser reports canvas sizes in CSS pixels.
// Firefox is driven over WebDriver BiDi, its density set by its own
// preference.
export async function launch({width = 1400, height = 1100, scale = 1, scripts = true, touchScreen = false} = {}) {
  const defaultViewport = {width, height, deviceScaleFactor: 0};
  if (inFirefox) {
    // Downloads go without asking into a folder of the browser's own
    // (allowDownloads).
    const downloads = mkdtempSync(join(tmpdir(), 'life-firefox-downloads-'));
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: findFirefox(), headless: true, defaultViewport,
      args: [`--width=${width}`, `--height=${height}`],
      extraPrefsFirefox: {'layout.css.devPixelsPerPx': String(scale), 'browser.download.folderList': 2,
                          'browser.download.dir': downloads, 'browser.download.useDownloadDir': true,
                          'browser.download.always_ask_before_handling_new_types': false,
                          'browser.download.start_downloads_in_tmp_dir': false,
                          'browser.download.panel.shown': true,
                          // A script's clipboard read answered without the paste prompt.
                          'dom.events.testing.asyncClipboard': true,
                          // A page without scripts has a browser of its own (pageWithoutScripts).
                          'javascript.enabled': scripts,
                          // A phone's screen: its one pointer a coarse one, as
                          // Chromium's setViewport({hasTouch}) makes it there.
                          ...(touchScreen ? {'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1} : {})}});
    browser.lifeDownloads = downloads;
    browser.on('disconnected', () => rmSync(downloads, {recursive: true, force: true}));
    return browser;
  }
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--window-size=${width},${height}`, `--force-device-scale-factor=${scale}`];
  // Chromium's sandbox cannot start as root; users' runs keep it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: findChromium(), args, headless: true, defaultViewport});
}

// The device pixel ratio a page gets for scale: Firefox keeps a whole
// number of its units (60 a CSS pixel) in a device pixel, and so 1.75 is
// 60 / 34 there.
export function deviceRatio(scale) {
  return inFirefox ? 60 / Math.round(60 / scale) : scale;
}

// Lets page's downloads be written into folder without asking; gives the
// folder they go to (Firefox's are in a folder of its own, emptied here).
export async function allowDownloads(page, folder) {
  if (inFirefox) {
    const own = page.browser().lifeDownloads;
    for (const name of readdirSync(own)) rmSync(join(own, name), {recursive: true, force: true});
    return own;
  }
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
  return folder;
}

// A page of browser whose scripts are off, as for a visitor who turned them
// off: Chromium turns them off for the page, Firefox only for a browser,
// which is launched for it (and closed with the page).
export async function pageWithoutScripts(browser) {
  if (inFirefox) {
    const own = await launch({scripts: false});
    const page = await own.newPage();
    page.on('close', () => own.close());
    return page;
  }
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  return page;
}

// The page's window minimised (hidden) or back (shown): Chromium's window
// through its own protocol, Firefox's by a tab opened in front of the page
// and closed again (its window cannot be minimised headless).
export async function setHidden(page, hidden) {
  if (inFirefox) {
    if (hidden) {
      page.lifeCover = await page.browser().newPage();
      await page.lifeCover.bringToFront();
    } else if (page.lifeCover) {
      await page.lifeCover.close();
      page.lifeCover = null;
      await page.bringToFront();
    }
    return;
  }
  const cdp = await page.createCDPSession();
  const {windowId} = await cdp.send('Browser.getWindowForTarget');
  await cdp.send('Browser.setWindowBounds', {windowId, bounds: {windowState: hidden ? 'minimized' : 'normal'}});
  await cdp.detach();
}

// A finger, through the browser's touch input: put down at the first screen
// pixel given, moved through the others (burst: all sent at once, so that
// the browser coalesces them; lead: only the first lead moves so, as a
// finger gets going, the rest one at a time), lifted after hold ms. A
// finger must go 10 CSS px within half a second or it is held still
// (platform/web/web_pointer.js); a browser that takes 30 ms a move would
// hold a stroke of reports a screen pixel apart still without a lead. Chromium's touch
// events come through its own protocol, Firefox's as WebDriver BiDi input
// actions of a touch pointer.
export async function touch(page, points, {hold = 0, burst = false, lead = 0} = {}) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return {left: b.left, top: b.top, width: b.width, height: b.height};
  });
  const at = ([x, y]) => ({x: r.left + (x + 0.5) * r.width / 640, y: r.top + (y + 0.5) * r.height / 480});
  const moves = points.slice(1).map(at);
  if (inFirefox) {
    const first = at(points[0]);
    await page.touchscreen.touchStart(first.x, first.y);
    const ahead = burst ? moves.length : lead;
    await Promise.all(moves.slice(0, ahead).map(p => page.touchscreen.touchMove(p.x, p.y)));
    for (const p of moves.slice(ahead)) await page.touchscreen.touchMove(p.x, p.y);
    if (hold) await sleep(hold);
    await page.touchscreen.touchEnd();
    return;
  }
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at(points[0])]});
  const send = p => cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [p]});
  const ahead = burst ? moves.length : lead;
  await Promise.all(moves.slice(0, ahead).map(send));
  for (const p of moves.slice(ahead)) await send(p);
  if (hold) await sleep(hold);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}

// The mouse moved with its left button held from page point from to the
// point dx pixels to the right, a pixel a move, every move sent at once:
// the browser takes them as fast as it can and hands them over coalesced.
export async function burstDrag(page, from, dx) {
  if (inFirefox) {
    await Promise.all(Array.from({length: dx}, (_, i) => page.mouse.move(from.x + i + 1, from.y)));
    return;
  }
  const cdp = await page.createCDPSession();
  await Promise.all(Array.from({length: dx}, (_, i) => cdp.send('Input.dispatchMouseEvent',
    {type: 'mouseMoved', x: from.x + i + 1, y: from.y, button: 'left', buttons: 1})));
  await cdp.detach();
}

// The standard 16 colours, as the program's screen memory has them.
export const PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];

// The picture's pixels as RGBA bytes, 640 x 480: the screen the page last
// drew (its canvas shows it enlarged).
export async function canvasRgba(page) {
  const base64 = await page.evaluate(() => {
    const c = Module.screen.picture();
    const data = c.getContext('2d').getImageData(0, 0, 640, 480).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(s);
  });
  return Buffer.from(base64, 'base64');
}

// The canvas as palette indices (-1 for a colour not in the palette).
export async function canvasIndices(page) {
  const rgba = await canvasRgba(page);
  const index = new Map(PALETTE.map((c, i) => [c, i]));
  const out = new Int8Array(640 * 480);
  for (let p = 0; p < out.length; p++) {
    const c = (rgba[4 * p] << 16) | (rgba[4 * p + 1] << 8) | rgba[4 * p + 2];
    out[p] = index.has(c) ? index.get(c) : -1;
  }
  return out;
}

// Whole page coordinates inside the square of screen pixel (x, y) on the
// scaled canvas (its place in the page may be fractional).
export async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return {left: b.left, top: b.top, width: b.width, height: b.height};
  });
  return {x: Math.ceil(r.left + x * r.width / 640), y: Math.ceil(r.top + y * r.height / 480)};
}

export const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Presses a mouse button over screen pixel (x, y), holds it, lets go.
export async function click(page, x, y, {button = 'left', hold = 50} = {}) {
  const p = await pagePoint(page, x, y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down({button});
  await sleep(hold);
  await page.mouse.up({button});
  await sleep(30);
}

// Opens the page and waits for the program's first frame.
// The page keeps the field of its last visit (web/page.js, "life.field");
// a test opens it afresh, with an empty field, unless keepField is given.
export async function openPage(browser, url, {page, keepField = false} = {}) {
  page = page || await browser.newPage();
  const output = [];
  if (!page.lifeOutput) {
    page.lifeOutput = output;  // what the page printed; a test may empty it
    page.lifeErrors = [];      // script errors, all of them
    page.on('console', m => page.lifeOutput.push(m.text()));
    page.on('pageerror', e => {
      page.lifeOutput.push('page error: ' + e.message);
      page.lifeErrors.push(e.message);
    });
  }
  // The page left keeps its field as it goes; the new one forgets it first.
  const forget = keepField ? null : await page.evaluateOnNewDocument(() => {
    try { localStorage.removeItem('life.field'); } catch (e) {}
  });
  try {
    await page.goto(url);
  } finally {
    if (forget) await page.removeScriptToEvaluateOnNewDocument(forget.identifier);
  }
  await page.waitForFunction(() => window.Module && Module.screen && Module.screen.frames > 0, {timeout: 20000})
    .catch(() => {
      throw new Error(`the program drew no frame; the page printed ${JSON.stringify(page.lifeOutput)}`);
    });
  return page;
}

// The report chord on the label over Run: Ctrl and Alt held, the middle
// button pressed, then the left, as run mode's stop with its step report.
export async function chordStop(page) {
  const p = await pagePoint(page, 550, 15);
  await page.mouse.move(p.x, p.y);
  await page.keyboard.down('Control');
  await page.keyboard.down('Alt');
  await sleep(50);
  await page.mouse.down({button: 'middle'});
  await sleep(50);
  await page.mouse.down({button: 'left'});
  await sleep(50);
  await page.mouse.up({button: 'left'});
  await page.mouse.up({button: 'middle'});
  await sleep(50);
  await page.keyboard.up('Alt');
  await page.keyboard.up('Control');
}

// The CRC-32 that ends a PNG chunk (of its type and data), bit by bit as the
// PNG format defines it: the check of the CRC the file carries.
function pngCrc(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  }
  return (c ^ 0xFFFFFFFF) >>> 0;
}

// A PNG file's pixels as {width, height, rgb(x, y) -> 0xRRGGBB}: 8-bit
// truecolour (with or without alpha) or indexed colour, not interlaced, as
// the browser's screenshots and the program's pictures are. A file without
// the signature or with a chunk whose CRC is wrong is refused, as viewers
// refuse it.
export function decodePng(file) {
  if (file.length < 8 || file.readUInt32BE(0) !== 0x89504E47 || file.readUInt32BE(4) !== 0x0D0A1A0A)
    throw new Error('no PNG signature');
  let at = 8, width = 0, height = 0, type = 0, palette = [];
  const data = [];
  while (at < file.length) {
    const size = file.readUInt32BE(at), kind = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + size);
    if (pngCrc(file.subarray(at + 4, at + 8 + size)) !== file.readUInt32BE(at + 8 + size))
      throw new Error(`the ${kind} chunk's CRC is wrong`);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('not an 8-bit, non-interlaced PNG');
      type = body[9];
    } else if (kind === 'PLTE') {
      for (let i = 0; i + 2 < body.length; i += 3) palette.push((body[i] << 16) | (body[i + 1] << 8) | body[i + 2]);
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + size;
  }
  const bpp = {2: 3, 6: 4, 3: 1}[type];
  if (!bpp) throw new Error(`PNG colour type ${type}`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * bpp, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? pixels[y * stride + i - bpp] : 0, b = y ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= bpp && y ? pixels[(y - 1) * stride + i - bpp] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = v & 255;
    }
  }
  const rgb = (x, y) => {
    const o = y * stride + x * bpp;
    return type === 3 ? palette[pixels[o]] : (pixels[o] << 16) | (pixels[o + 1] << 8) | pixels[o + 2];
  };
  return {width, height, type, index: (x, y) => pixels[y * stride + x], rgb};
}

export function fail(message) {
  throw new Error(message);
}

// Runs body until it passes or ms milliseconds have gone by: the program
// shows what it did within a display frame or two, later on a loaded machine.
export async function eventually(body, ms = 5000) {
  const end = Date.now() + ms;
  for (;;) {
    try {
      return await body();
    } catch (e) {
      if (Date.now() > end) throw e;
      await sleep(100);
    }
  }
}

// Named checks, each reported as "ok: …" or "FAIL: …: why"; failed tells
// whether any failed.
export function checks() {
  const result = {failed: false};
  result.check = async (name, body) => {
    try {
      await body();
      console.log(`ok: ${name}`);
    } catch (e) {
      result.failed = true;
      console.log(`FAIL: ${name}: ${e.message}`);
    }
  };
  return result;
}

// The live cells the 1:1 view shows, as a map "x,y" -> colour index (4 red,
// 2 green).
export async function viewCells(page) {
  const screen = await canvasIndices(page);
  const live = new Map();
  for (let x = 0; x < 100; x++)
    for (let y = 0; y < 100; y++) {
      const colour = screen[(40 + 4 * y + 2) * 640 + 40 + 4 * x + 2];
      if (colour === 4 || colour === 2) live.set(`${x},${y}`, colour);
      else if (colour !== 15) fail(`cell ${x},${y} of the view shows colour ${colour}`);
    }
  return live;
}
