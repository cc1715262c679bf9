// The page loading and failing: a message instead of "Загрузка…" when the
// program's files are missing or JavaScript is off; a start under a strict
// Content-Security-Policy; slots in a database without its store, in
// storage that cannot be used, and shared by two open pages; a reload with
// no network after a first visit; the gzipped files on the wire.
// Usage: node load_test.mjs PAGE_FOLDER
import {cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, utimesSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {serve, launch, openPage, click, viewCells, pageWithoutScripts, inFirefox, checks, fail, eventually} from './browser.mjs';

const [pageFolder] = process.argv.slice(2);
const result = checks(), {check} = result;
const SAVE = [550, 79], LOAD = [550, 111];
const slotButton = s => [182, 45 + 32 * s + 11];
const cellPoint = c => 40 + 4 * c + 2;
const statusOf = page => page.$eval('#status', e => e.innerText);

async function waitStatus(page, text) {
  await page.waitForFunction(t => document.getElementById('status').innerText.includes(t), {timeout: 8000}, text)
    .catch(async () => fail(`the page never said "${text}"; it says "${await statusOf(page)}"`));
}

async function paintAndSave(page, cells, slot) {
  for (const [x, y] of cells) await click(page, cellPoint(x), cellPoint(y));
  await click(page, ...SAVE);
  await click(page, ...slotButton(slot));
  await waitStatus(page, `Поле ${slot + 1} сохранено в браузере`);
}

async function loadSlot(page, slot) {
  await click(page, ...LOAD);
  await click(page, ...slotButton(slot));
  await click(page, 620, 300);
}

const browser = await launch({width: 1280, height: 800});
const servers = [];
const server = async options => {
  const s = await serve(pageFolder, options);
  servers.push(s);
  return s;
};
try {
  // A file of the program missing (404) or its download cut off at the
  // network: the page names the file and offers to try again, which works
  // once the file comes through.
  const FAILURES = [
    {name: 'life.wasm', how: 'missing', said: 'сервер не отдал файл life.wasm (ответ 404)'},
    {name: 'life.js', how: 'missing', said: 'не получен файл life.js'},
    // Firefox takes a gzipped answer cut short for the whole file, which
    // then does not compile.
    {name: 'life.wasm', how: 'cut', said: inFirefox ? 'файл life.wasm пришёл не целиком или повреждён'
                                                    : 'файл life.wasm не скачан: связь прервалась'},
  ];
  for (const f of FAILURES) {
    await check(`with ${f.name} ${f.how} the page says what failed, and tries again`, async () => {
      const s = await server(f.how === 'missing' ? {missing: [f.name]} : {cut: [f.name]});
      const page = await browser.newPage();
      await page.goto(s.url);
      await waitStatus(page, 'Программа не загрузилась');
      const said = await statusOf(page);
      if (!said.includes(f.said)) fail(`the page says "${said}"`);
      if (said.includes('Загрузка')) fail(`the page still says "${said}"`);
      if (!(await page.$('#retry'))) fail('no button to try again');
      if (f.how === 'cut') {
        s.cut.length = 0;  // the network is back
        await Promise.all([page.waitForNavigation(), page.click('#retry')]);
        await page.waitForFunction(() => window.Module && Module.screen && Module.screen.frames > 0, {timeout: 20000});
      }
      await page.close();
    });
  }

  await check('with JavaScript off the page says it needs it, and not "Загрузка…"', async () => {
    const s = await server();
    const page = await pageWithoutScripts(browser);
    await page.goto(s.url);
    const text = await page.evaluate(() => document.body.innerText);
    if (!text.includes('нужен JavaScript')) fail(`the page reads "${text.slice(0, 200)}"`);
    if (text.includes('Загрузка')) fail('the page says "Загрузка…" without JavaScript');
    await page.close();
  });

  await check('under Content-Security-Policy "default-src \'self\'; script-src \'self\' \'wasm-unsafe-eval\'" the page starts', async () => {
    const s = await server({headers: {'Content-Security-Policy': "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"}});
    const page = await browser.newPage();
    const refused = [];
    page.on('console', m => { if (/Content.Security.Policy|Refused/i.test(m.text())) refused.push(m.text()); });
    await openPage(browser, s.url, {page});
    await click(page, cellPoint(5), cellPoint(5));
    await click(page, 620, 300);
    await eventually(async () => {
      if (!(await viewCells(page)).has('5,5')) fail('a click painted nothing');
    });
    const styled = await page.$eval('#keys', e => getComputedStyle(e).color);
    if (styled === 'rgb(0, 0, 0)') fail('the page\'s styles were refused');
    if (refused.length) fail(refused.join('; '));
    await page.close();
  });

  await check('a database "life" without its store is upgraded; slots are kept over a reload', async () => {
    const s = await server();
    const page = await browser.newPage();
    await page.goto(s.url + 'favicon.svg');
    await page.evaluate(() => new Promise((resolve, reject) => {
      const r = indexedDB.open('life', 3);
      r.onupgradeneeded = () => r.result.createObjectStore('other');
      r.onsuccess = () => { r.result.close(); resolve(); };
      r.onerror = () => reject(r.error);
    }));
    await openPage(browser, s.url, {page});
    await waitStatus(page, 'Поля сохраняются в браузере');
    await paintAndSave(page, [[7, 7]], 4);
    await openPage(browser, s.url, {page});
    await loadSlot(page, 4);
    await eventually(async () => {
      if (!(await viewCells(page)).has('7,7')) fail('slot 5 did not come back after the reload');
    });
    const stores = await page.evaluate(() => new Promise(resolve => {
      const r = indexedDB.open('life');
      r.onsuccess = () => { resolve([...r.result.objectStoreNames]); r.result.close(); };
    }));
    if (!stores.includes('other')) fail(`the database's own store is gone: ${stores}`);
    await page.close();
  });

  await check('an upgrade another tab blocks: the page starts, says why, and stores its slots once that tab lets go', async () => {
    const s = await server();
    // An old tab holding the database open at a version without the slots'
    // store, deaf to the request to let go.
    const holder = await browser.newPage();
    await holder.goto(s.url + 'favicon.svg');
    await holder.evaluate(() => new Promise((resolve, reject) => {
      const r = indexedDB.open('life', 5);
      r.onupgradeneeded = () => r.result.createObjectStore('other');
      r.onsuccess = () => { window.held = r.result; resolve(); };
      r.onerror = () => reject(r.error);
    }));
    const page = await openPage(browser, s.url);
    await waitStatus(page, 'занято другой открытой вкладкой');
    for (const [x, y] of [[8, 9], [9, 9]]) await click(page, cellPoint(x), cellPoint(y));
    await click(page, ...SAVE);
    await click(page, ...slotButton(2));
    await holder.evaluate(() => window.held.close());
    await waitStatus(page, 'Поле 3 сохранено в браузере');
    const stored = await eventually(async () => {
      const bytes = await holder.evaluate(() => new Promise((resolve, reject) => {
        const r = indexedDB.open('life');
        r.onsuccess = () => {
          const get = r.result.transaction('slots').objectStore('slots').get('save2.dat');
          get.onsuccess = () => { resolve(get.result ? Array.from(get.result) : null); r.result.close(); };
          get.onerror = () => reject(get.error);
        };
        r.onerror = () => reject(r.error);
      }));
      if (!bytes) fail('slot 3, saved while the other tab held the storage, is not in the database');
      return bytes;
    });
    if (stored[8 * 100 + 9] !== 1 || stored[9 * 100 + 9] !== 1) fail('the stored slot is not the field saved');
    await holder.close();
    await page.close();
  });

  await check('storage that cannot be used: the page starts with slots in memory and says so', async () => {
    const s = await server();
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('storage refused', 'SecurityError'); };
    });
    await openPage(browser, s.url, {page});
    await waitStatus(page, 'поля живут, пока открыта страница');
    await paintAndSave(page, [[3, 3]], 1).catch(() => {});  // kept in memory: no "stored"
    await click(page, 550, 143);  // Clear
    await loadSlot(page, 1);
    await eventually(async () => {
      if (!(await viewCells(page)).has('3,3')) fail('the slot kept in memory did not load');
    });
    await page.close();
  });

  await check('two open pages: a save in one is loaded in the other', async () => {
    const s = await server();
    const first = await openPage(browser, s.url);
    const second = await openPage(browser, s.url);
    await first.bringToFront();
    await paintAndSave(first, [[20, 20], [21, 21]], 6);
    await second.bringToFront();
    await loadSlot(second, 6);
    await eventually(async () => {
      const cells = await viewCells(second);
      if (!cells.has('20,20') || !cells.has('21,21')) fail(`the second page loaded ${[...cells.keys()]}`);
    });
    await first.close();
    await second.close();
  });

  await check('after a first visit the page reloads with no network; the files came gzipped', async () => {
    const s = await server();
    const page = await openPage(browser, s.url + '?pace=10');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await eventually(async () => {
      if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) {
        await page.reload();
        fail('no service worker controls the page');
      }
    }, 10000);
    const first = s.bytes;
    console.log(`   first visit: ${first} bytes over the wire`);
    // Gzipped, the page's files are about a third of their plain size.
    const plain = readdirSync(pageFolder).filter(n => !n.endsWith('.gz'))
                                         .reduce((sum, n) => sum + statSync(join(pageFolder, n)).size, 0);
    if (first > 0.5 * plain) fail(`${first} bytes sent for a visit, of ${plain} plain: the files did not go gzipped`);
    s.stop();
    page.lifeOutput.length = 0;
    await openPage(browser, s.url + '?pace=10', {page});
    if (!(await page.$eval('#title', e => e.textContent)).includes('10 шаг/с')) fail('the offline page lost its options');
    await page.close();
  });

  await check('a new build replaces the offline copy at the next visit', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'life-web-build-'));
    try {
      cpSync(pageFolder, folder, {recursive: true});
      const built = await serve(folder);
      servers.push(built);
      const page = await openPage(browser, built.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const old = await page.evaluate(() => caches.keys());
      // The next build: another page.js, and so another worker and cache.
      const script = readFileSync(join(folder, 'page.js'), 'utf8') + '\nwindow.secondBuild = true;\n';
      writeFileSync(join(folder, 'page.js'), script);
      writeFileSync(join(folder, 'page.js.gz'), gzipSync(script));
      const worker = readFileSync(join(folder, 'sw.js'), 'utf8').replace(/const CACHE = '[^']*'/, "const CACHE = 'life-second'")
        .replace(/\['page\.js', \d+\]/, `['page.js', ${Buffer.byteLength(script)}]`);
      writeFileSync(join(folder, 'sw.js'), worker);
      writeFileSync(join(folder, 'sw.js.gz'), gzipSync(worker));
      const later = new Date(Date.now() + 60000);  // built a minute on: the server's times differ
      for (const name of ['page.js', 'sw.js']) utimesSync(join(folder, name), later, later);
      await eventually(async () => {
        await openPage(browser, built.url, {page});
        const names = await page.evaluate(() => caches.keys());
        if (names.join() !== 'life-second') fail(`the caches are ${names} (before: ${old})`);
        if (!(await page.evaluate(() => window.secondBuild))) fail('the page is still the old build');
      }, 15000);
      await page.close();
    } finally {
      rmSync(folder, {recursive: true, force: true});
    }
  });

  const pages = await browser.pages();
  const errors = pages.flatMap(p => p.lifeErrors || []);
  await check('no script errors', async () => {
    if (errors.length) fail(errors.join('; '));
  });
} finally {
  await browser.close();
  for (const s of servers) s.stop();
}
process.exit(result.failed ? 1 : 0);
