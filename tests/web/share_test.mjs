// Patterns in and out of the page: a #rle= link of a glider and of a
// two-race field, a pasted pattern, the "Ссылка" button's link, the field as
// RLE (which life-slot imports to the same field) and the screen as PNG
// (the program's own picture); and the page's manners: options it cannot
// honour refused with a message, ?help shown in the page, the canvas named,
// the title a polite live region that never widens a phone's page.
// Usage: node share_test.mjs PAGE_FOLDER REFERENCE_FRAMES_PROGRAM LIFE_SLOT
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {serve, launch, openPage, click, viewCells, canvasRgba, decodePng, checks, fail, eventually,
        PALETTE, allowDownloads, inFirefox, sleep, pagePoint} from './browser.mjs';

const [pageFolder, , lifeSlotGiven] = process.argv.slice(2);
const lifeSlot = lifeSlotGiven && resolve(lifeSlotGiven);
if (!lifeSlot) {
  console.error('usage: node share_test.mjs PAGE_FOLDER REFERENCE_FRAMES_PROGRAM LIFE_SLOT');
  process.exit(2);
}
const work = mkdtempSync(join(tmpdir(), 'life-web-share-'));
const result = checks(), {check} = result;
const server = await serve(pageFolder);
const browser = await launch({width: 1280, height: 800});
const cellPoint = c => 40 + 4 * c + 2;
const GLIDER = 'x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n';
const TWO_RACES = 'x = 4, y = 2, rule = RedGreen-TwoRaces:T100,100\nAA.B$.BBA!\n';

// The cells' shape, moved to its top left corner, with their colours.
function shape(cells) {
  const xy = [...cells.keys()].map(k => k.split(',').map(Number));
  const left = Math.min(...xy.map(c => c[0])), top = Math.min(...xy.map(c => c[1]));
  return {left, top, cells: xy.map(([x, y]) => `${x - left},${y - top}:${cells.get(`${x},${y}`)}`).sort().join(' ')};
}

async function expectShape(page, want, what) {
  await eventually(async () => {
    const got = shape(await viewCells(page));
    if (got.cells !== want) fail(`${what}: the view shows ${got.cells || 'nothing'}`);
  });
}

// A downloaded file once the browser has written it whole (Chromium writes
// it under its own name as the bytes come): the same bytes twice, 100 ms
// apart.
async function downloaded(path) {
  const first = readFileSync(path);
  await sleep(100);
  const second = readFileSync(path);
  if (!first.length || !first.equals(second)) fail(`${path} is still being written`);
  return second;
}

async function downloads(page) {
  const folder = await allowDownloads(page, mkdtempSync(join(work, 'down-')));
  return async (button, name) => {
    rmSync(join(folder, name), {force: true});  // a file of that name downloaded before
    await page.click(button);
    return eventually(() => {
      if (!readdirSync(folder).includes(name)) fail(`no ${name} downloaded`);
      return downloaded(join(folder, name));
    });
  };
}

try {
  const page = await browser.newPage();

  await check('a #rle= link of a glider opens with the glider in the middle', async () => {
    await openPage(browser, server.url + '#rle=' + encodeURIComponent(GLIDER), {page});
    await click(page, 620, 300);
    await expectShape(page, '0,2:4 1,0:4 1,2:4 2,1:4 2,2:4', 'the glider');
    const {left, top} = shape(await viewCells(page));
    if (Math.abs(left - 48) > 1 || Math.abs(top - 48) > 1) fail(`the glider is at ${left},${top}`);
  });

  await check('a #rle= link of a two-race field gives red and green cells', async () => {
    await openPage(browser, server.url + '#rle=' + encodeURIComponent(TWO_RACES), {page});
    await click(page, 620, 300);
    await expectShape(page, '0,0:4 1,0:4 1,1:2 2,1:2 3,0:2 3,1:4', 'the two races');
  });

  // A pattern copied to the system's clipboard, then Ctrl+V pressed with
  // the canvas focused, as a user does (Chromium's paste comes with the
  // key's editing command, Firefox's from the key alone).
  await check('Ctrl+V on the canvas pastes a pattern from the clipboard', async () => {
    if (!inFirefox)
      await browser.defaultBrowserContext().overridePermissions(server.url.slice(0, -1), ['clipboard-read', 'clipboard-write',
                                                                                           'clipboard-sanitized-write']);
    await openPage(browser, server.url, {page});
    await click(page, 620, 300);
    await page.evaluate(() => navigator.clipboard.writeText('!Name: blinker\nOOO\n'));
    await click(page, 620, 300);  // the canvas has the focus
    if (!(await page.evaluate(() => document.activeElement.id === 'screen'))) fail('the canvas has not the focus');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyV', inFirefox ? {} : {commands: ['paste']});
    await page.keyboard.up('Control');
    // It floats with the pointer until a click on the field places it.
    await sleep(300);
    if (shape(await viewCells(page)).cells) fail('the paste is in the field before a click placed it');
    await click(page, cellPoint(30), cellPoint(30));
    await click(page, 620, 300);  // the pointer off the field
    await expectShape(page, '0,0:4 1,0:4 2,0:4', 'the pasted blinker');
    const {left, top} = shape(await viewCells(page));
    if (left !== 29 || top !== 30) fail(`the blinker is placed at ${left},${top}, not round the click at 30,30`);
  });

  // Shift and a drag select the glider, Ctrl+C copies it to the system's
  // clipboard, Ctrl+V floats it and a click places it: ten cells.
  await check('a selection copied with Ctrl+C and pasted with Ctrl+V makes a second glider', async () => {
    await openPage(browser, server.url, {page});
    for (const [x, y] of [[11, 10], [12, 11], [10, 12], [11, 12], [12, 12]])
      await click(page, cellPoint(x), cellPoint(y));
    const from = await pagePoint(page, cellPoint(10), cellPoint(10)), to = await pagePoint(page, cellPoint(12), cellPoint(12));
    await page.keyboard.down('Shift');
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await sleep(50);
    await page.mouse.move(to.x, to.y, {steps: 4});
    await sleep(50);
    await page.mouse.up();
    await page.keyboard.up('Shift');
    await sleep(100);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyC', inFirefox ? {} : {commands: ['copy']});
    await page.keyboard.up('Control');
    await eventually(async () => {
      const text = await page.evaluate(() => navigator.clipboard.readText());
      if (!/^x = 3, y = 3/m.test(text)) fail(`the clipboard holds ${JSON.stringify(text.slice(0, 60))}`);
    });
    await click(page, 620, 300);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyV', inFirefox ? {} : {commands: ['paste']});
    await page.keyboard.up('Control');
    await sleep(300);
    await click(page, cellPoint(61), cellPoint(61));
    await click(page, 620, 300);
    await eventually(async () => {
      const cells = await viewCells(page);
      if (cells.size !== 10) fail(`the view shows ${cells.size} cells, not 10`);
      if (!cells.has('61,60') || !cells.has('62,62')) fail('the second glider is not round the click at 61,61');
    });
  });

  await check('"Образцы" opens the library; Enter chooses its first pattern, a click places it', async () => {
    await openPage(browser, server.url, {page});
    await page.click('#library');
    await eventually(async () => {
      const px = await canvasRgba(page);
      if (!px) fail('no picture');
    });
    await sleep(300);
    await page.keyboard.press('Enter');
    await sleep(200);
    await click(page, cellPoint(50), cellPoint(50));
    await click(page, 620, 300);
    await expectShape(page, '0,0:4 0,1:4 1,0:4 1,1:4', 'the block, the library\'s first pattern');
  });

  await check('the field downloaded as RLE imports with life-slot to the very field; the PNG is the screen', async () => {
    await openPage(browser, server.url + '#rle=' + encodeURIComponent(TWO_RACES), {page});
    for (const c of [3, 97]) await click(page, cellPoint(c), cellPoint(c));  // cells near the torus's edges
    await click(page, 620, 300);
    const fetch = await downloads(page);
    const rle = await fetch('#rle', 'life.rle');
    writeFileSync(join(work, 'life.rle'), rle);
    execFileSync(lifeSlot, ['import', 'life.rle', '0'], {cwd: work});
    const imported = readFileSync(join(work, 'save0.dat'));
    const seen = await viewCells(page);
    for (let k = 0; k < 10000; k++) {
      const want = seen.get(`${Math.floor(k / 100)},${k % 100}`) === 4 ? 1 : seen.get(`${Math.floor(k / 100)},${k % 100}`) === 2 ? 2 : 0;
      if (imported[k] !== want) fail(`cell ${Math.floor(k / 100)},${k % 100}: ${imported[k]} imported, ${want} on the screen`);
    }
    const png = decodePng(await fetch('#png', 'life.png'));
    if (png.width !== 640 || png.height !== 480 || png.type !== 3) fail(`a ${png.width} × ${png.height} PNG of type ${png.type}`);
    const picture = await canvasRgba(page);
    let wrong = 0;
    for (let y = 0; y < 480; y++)
      for (let x = 0; x < 640; x++) {
        if (x >= 620 && x < 632 && y >= 300 && y < 320) continue;  // the arrow, which the file leaves out
        const p = 4 * (y * 640 + x);
        if (png.rgb(x, y) !== ((picture[p] << 16) | (picture[p + 1] << 8) | picture[p + 2])) wrong++;
      }
    if (wrong) fail(`${wrong} pixels of the PNG differ from the screen`);
    if (PALETTE.indexOf(png.rgb(0, 0)) < 0) fail('the PNG is not in the screen\'s colours');
  });

  // The page's RLE is the text life-slot export writes of the same field
  // under the same switches, byte for byte: a two-race field painted by
  // clicks (red, then green across the torus's seam), with the two-race
  // rules off (as the page starts) and on.
  await check('the RLE downloaded of a two-race field is what life-slot export writes of it, under each rule', async () => {
    await openPage(browser, server.url, {page});
    for (const c of [[10, 10], [11, 10], [12, 11], [99, 40]]) await click(page, cellPoint(c[0]), cellPoint(c[1]));
    await click(page, 550, 310);  // the race selector: green
    for (const c of [[0, 40], [98, 41], [11, 12]]) await click(page, cellPoint(c[0]), cellPoint(c[1]));
    await click(page, 550, 79);   // Сохранить
    await click(page, 182, 45 + 32 * 3 + 11);  // slot 3
    await eventually(async () => {
      if (!(await page.evaluate(() => !!Module.slots.read(3)))) fail('slot 3 was not saved');
    });
    writeFileSync(join(work, 'save3.dat'), Buffer.from(await page.evaluate(() => Array.from(Module.slots.read(3)))));
    const fetch = await downloads(page);
    for (const [flags, what] of [[[], 'one race'], [['--two-races'], 'two races']]) {
      if (flags.length) await click(page, 550, 175);  // Две Рассы
      await click(page, 620, 300);
      const rle = (await fetch('#rle', 'life.rle')).toString('latin1');
      const written = execFileSync(lifeSlot, ['export', 'save3.dat', ...flags], {cwd: work}).toString('latin1');
      if (rle !== written) fail(`${what}: the page wrote ${JSON.stringify(rle)}, life-slot ${JSON.stringify(written)}`);
      if (!rle.includes(':T100,100')) fail(`${what}: the RLE has no torus: ${JSON.stringify(rle)}`);
    }
  });

  await check('F12 and Print Screen download the screenshot as life-YYYYMMDD-HHMMSS.png, the program\'s PNG', async () => {
    await openPage(browser, server.url, {page});
    await click(page, 620, 300);  // the canvas has the focus
    // The driver has no Print Screen key for Firefox.
    for (const key of inFirefox ? ['F12'] : ['F12', 'PrintScreen']) {
      const folder = await allowDownloads(page, mkdtempSync(join(work, 'down-')));
      await page.keyboard.press(key);
      const [name, file] = await eventually(async () => {
        const names = readdirSync(folder).filter(n => /^life-\d{8}-\d{6}\.png$/.test(n));
        if (names.length !== 1) fail(`${key}: ${readdirSync(folder).join(', ') || 'nothing'} downloaded`);
        return [names[0], await downloaded(join(folder, names[0]))];
      });
      const png = decodePng(file);
      if (png.width !== 640 || png.height !== 480 || png.type !== 3) fail(`${key}: a ${png.width} × ${png.height} PNG of type ${png.type}`);
      const status = await page.$eval('#status', e => e.textContent);
      if (!status.includes(name)) fail(`${key}: the status line says "${status}"`);
    }
  });

  await check('the PNG asked for during a run is the running screen, and the run goes on', async () => {
    await openPage(browser, server.url, {page});
    await click(page, 620, 300);
    await page.keyboard.press('r');
    const RUN_BUTTON = {left: 490, top: 5, right: 615, bottom: 28};
    const button = (rgb, width) => {
      const out = [];
      for (let y = RUN_BUTTON.top; y <= RUN_BUTTON.bottom; y++)
        for (let x = RUN_BUTTON.left; x <= RUN_BUTTON.right; x++) out.push(rgb(x, y, width));
      return out.join(',');
    };
    const canvasButton = async () => {
      const picture = await canvasRgba(page);
      return button((x, y) => { const p = 4 * (y * 640 + x); return (picture[p] << 16) | (picture[p + 1] << 8) | picture[p + 2]; });
    };
    const idle = await canvasButton();
    await page.keyboard.press(' ');
    const running = await eventually(async () => {
      const now = await canvasButton();
      if (now === idle) fail('Space started no run');
      return now;
    });
    const steps = async () => Number((await page.$eval('#title', e => e.textContent)).match(/шаг (\d+)/)?.[1]);
    const fetch = await downloads(page);
    const png = decodePng(await fetch('#png', 'life.png'));
    if (button(png.rgb) !== running) fail('the PNG\'s Run button is not the running one');
    let live = 0;
    for (let y = 40; y < 440; y++)
      for (let x = 40; x < 440; x++) live += png.rgb(x, y) === 0xAA0000 ? 1 : 0;
    if (live < 1000) fail(`only ${live} red pixels in the PNG's view`);
    const before = await steps();
    await eventually(async () => {
      if (!(await steps() > before)) fail(`the run stopped at ${before} after the PNG`);
    });
    await click(page, 620, 300);  // the canvas has the keys again: Space stops the run
    await page.keyboard.press(' ');
    await eventually(async () => {
      if (await canvasButton() !== idle) fail('Space did not stop the run');
    });
  });

  await check('in a browser without CompressionStream the PNG button says the picture was not written', async () => {
    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument(() => { delete window.CompressionStream; });
    await openPage(browser, server.url + '?lang=en', {page: bare});
    const folder = await allowDownloads(bare, mkdtempSync(join(work, 'down-')));
    await bare.click('#png');
    await eventually(async () => {
      const status = await bare.$eval('#status', e => e.textContent);
      if (status !== 'The screenshot was not written.') fail(`the status line says "${status}"`);
    });
    if (readdirSync(folder).length) fail(`${readdirSync(folder)} downloaded`);
    await bare.close();
  });

  await check('"Ссылка" copies a link that opens with the same field', async () => {
    // Firefox reads the clipboard for the test without asking (its launch's preference).
    if (!inFirefox)
      await browser.defaultBrowserContext().overridePermissions(server.url.slice(0, -1), ['clipboard-read', 'clipboard-write',
                                                                                           'clipboard-sanitized-write']);
    await openPage(browser, server.url + '#rle=' + encodeURIComponent(TWO_RACES), {page});
    await click(page, cellPoint(10), cellPoint(80));
    await click(page, 620, 300);
    const before = shape(await viewCells(page));
    await page.click('#link');
    const link = await eventually(async () => {
      const text = await page.evaluate(() => navigator.clipboard.readText());
      if (!text.includes('#rle=')) fail(`the clipboard holds "${text}"`);
      return text;
    });
    const other = await openPage(browser, link);
    await click(other, 620, 300);
    // Loaded as a drop, the pattern is centred: the same cells, moved as one.
    await expectShape(other, before.cells, 'the link');
    await other.close();
  });

  await check('options the page cannot honour are refused with a message; the program starts', async () => {
    await openPage(browser, server.url + '?scale=3&dir=x&pace=10', {page});
    await eventually(async () => {
      const said = await page.$eval('#status', e => e.textContent);
      if (!said.includes('«scale»') || !said.includes('«dir»')) fail(`the page says "${said}"`);
      if (!(await page.$eval('#title', e => e.textContent)).includes('10 шаг/с')) fail('?pace=10 was lost');
    });
  });

  await check('?help shows the usage in the page', async () => {
    await page.goto(server.url + '?help');
    await eventually(async () => {
      const text = await page.$eval('#usage', e => e.hidden ? '' : e.textContent);
      if (!text.includes('--pace')) fail(`the page shows "${text}"`);
    });
  });

  await check('the canvas has a role and a name, the title line is a polite live region, lang is the interface\'s', async () => {
    await openPage(browser, server.url, {page});
    const a = await page.evaluate(() => {
      const c = document.getElementById('screen'), t = document.getElementById('title');
      return {role: c.getAttribute('role'), label: c.getAttribute('aria-label'), live: t.getAttribute('aria-live'),
              lang: document.documentElement.lang};
    });
    if (!a.role || !a.label || a.live !== 'polite' || a.lang !== 'ru') fail(JSON.stringify(a));
    await page.goto(server.url + '?lang=en');
    if (await page.evaluate(() => document.documentElement.lang) !== 'en') fail('?lang=en leaves lang as it was');
  });
  await page.close();

  await check('on a phone a long title line wraps and never widens the page', async () => {
    const phone = await launch({width: 390, height: 844, scale: 3});
    try {
      const p = await phone.newPage();
      await p.setViewport({width: 390, height: 844, deviceScaleFactor: 0, isMobile: true, hasTouch: true});
      await openPage(phone, server.url, {page: p});
      await p.evaluate(() => {
        const files = new DataTransfer();
        files.items.add(new File(['x'], 'a-pattern-file-with-a-really-long-name-that-goes-on-and-on.rle'));
        document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true}));
      });
      await p.waitForFunction(() => document.getElementById('title').textContent.includes('не загружен'), {timeout: 5000});
      const w = await p.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
      if (w[0] > w[1]) fail(`the page is ${w[0]} px wide in ${w[1]}`);
    } finally {
      await phone.close();
    }
  });
} finally {
  await browser.close();
  server.stop();
  rmSync(work, {recursive: true, force: true});
}
process.exit(result.failed ? 1 : 0);
