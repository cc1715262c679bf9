// The page in each language: Russian with no ?lang, English with ?lang=en —
// the page's own words, the program's title line, its screen (the panel's
// labels differ, the rest of the screen is the same) and what it says of a
// pattern that asks for another rule.
// Usage: node language_test.mjs PAGE_FOLDER ...
import {serve, launch, openPage, click, canvasIndices, viewCells, checks, fail, eventually} from './browser.mjs';

const [pageFolder] = process.argv.slice(2);
const result = checks(), {check} = result;
const server = await serve(pageFolder);
const browser = await launch({width: 1280, height: 800});
const HIGHLIFE = 'x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n';
const LANGUAGES = [
  {query: '', lang: 'ru', button: 'Во весь экран', title: 'Жизнь — шаг 0 — клеток 5',
   warning: '«ссылка.rle» загружен, но правило файла — «B36/S23», а не B3/S23'},
  {query: '?lang=en', lang: 'en', button: 'Full screen', title: 'Life — step 0 — 5 cells',
   warning: '"link.rle" loaded, but the file\'s rule is "B36/S23", not B3/S23'},
];

try {
  const screens = [];
  for (const l of LANGUAGES) {
    await check(`${l.lang}: the page, the title and the screen speak it`, async () => {
      const page = await openPage(browser, server.url + l.query + '#rle=' + encodeURIComponent(HIGHLIFE));
      try {
        await click(page, 620, 300);
        const seen = await page.evaluate(() => [document.documentElement.lang,
                                                document.getElementById('fullscreen').textContent]);
        if (seen[0] !== l.lang || seen[1] !== l.button) fail(`lang "${seen[0]}", the button reads "${seen[1]}"`);
        await eventually(async () => {
          const title = await page.evaluate(() => document.getElementById('title').textContent);
          if (!title.startsWith(l.title) || !title.includes(l.warning)) fail(`the title reads "${title}"`);
        });
        screens.push(await canvasIndices(page));
      } finally {
        await page.close();
      }
    });
  }
  // Links as they arrive: parameters the page does not know (those sites
  // add to a shared link) are ignored and named quietly; a language tag as
  // browsers write it picks the page's language, one the page lacks leaves
  // it in Russian, said once.
  const LINKS = [
    {query: '?fbclid=IwAR0abc&utm_source=share&utm_medium=social', lang: 'ru', button: 'Во весь экран',
     said: '«fbclid», «utm_source», «utm_medium» странице не нужны и пропущены'},
    {query: '?lang=EN', lang: 'en', button: 'Full screen'},
    {query: '?lang=en-US&fbclid=x', lang: 'en', button: 'Full screen',
     said: 'The address\'s parameter “fbclid” means nothing to the page and is left out.'},
    {query: '?lang=ru-RU', lang: 'ru', button: 'Во весь экран'},
    {query: '?lang=de', lang: 'ru', button: 'Во весь экран', said: 'Языка «de» в странице нет: она на русском.'},
  ];
  const GLIDER = 'x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n';
  for (const l of LINKS) {
    await check(`${l.query}#rle=<a glider>: the glider opens, in ${l.lang}`, async () => {
      const page = await openPage(browser, server.url + l.query + '#rle=' + encodeURIComponent(GLIDER));
      try {
        await click(page, 620, 300);
        await eventually(async () => {
          const cells = await viewCells(page);
          if (cells.size !== 5) fail(`the view shows ${cells.size} cells`);
        });
        const seen = await page.evaluate(() => ({lang: document.documentElement.lang,
                                                 button: document.getElementById('fullscreen').textContent,
                                                 status: document.getElementById('status').textContent,
                                                 problem: document.getElementById('status').classList.contains('problem'),
                                                 usage: !document.getElementById('usage').hidden}));
        if (seen.lang !== l.lang || seen.button !== l.button) fail(`lang "${seen.lang}", the button reads "${seen.button}"`);
        if (seen.usage) fail('the page shows the usage');
        if (l.said && !seen.status.includes(l.said)) fail(`the status line says "${seen.status}"`);
        if (!l.said && /«|“/.test(seen.status)) fail(`the status line says "${seen.status}"`);
        if (seen.problem) fail(`the status line is a problem: "${seen.status}"`);
        const title = await page.$eval('#title', e => e.textContent);
        if (!title.startsWith(l.lang === 'en' ? 'Life — step' : 'Жизнь — шаг')) fail(`the title reads "${title}"`);
      } finally {
        await page.close();
      }
    });
  }

  // What the page says of a bad link and of a file that is not a pattern:
  // in the page's language, without the program's name, an internal path
  // or the browser's own English.
  const MESSAGES = [
    {query: '', link: '#rle=bo%ZZ2bo!', said: 'Образец в ссылке не прочитан: знак «%» в ней не записывает байт'},
    {query: '?lang=en', link: '#rle=bo%ZZ2bo!', said: 'The pattern in the link was not read: a “%” in it does not stand for a byte'},
    {query: '', drop: 'notes.txt', said: '«notes.txt» не загружен: не файл образца'},
    {query: '?lang=en', drop: 'notes.txt', said: '"notes.txt" not loaded: not a pattern file'},
  ];
  for (const m of MESSAGES) {
    await check(`${m.query || 'ru'}: ${m.link ? 'a bad link' : 'a dropped file that is not a pattern'} is said for people`, async () => {
      const page = await openPage(browser, server.url + m.query + (m.link || ''));
      try {
        if (m.drop)
          await page.evaluate(name => Module.dropFile(new File(['Dear diary,\nnothing happened.\n'], name)), m.drop);
        const status = await eventually(async () => {
          const text = await page.$eval('#status', e => e.textContent);
          if (!text.includes(m.said)) fail(`the status line says "${text}"`);
          return text;
        });
        if (/life:|\/dropped|\/slots|URI|malformed/.test(status)) fail(`the status line says "${status}"`);
      } finally {
        await page.close();
      }
    });
  }

  await check('the two screens differ on the panel alone', async () => {
    if (screens.length !== 2) fail('a screen is missing');
    let panel = 0;
    for (let y = 0; y < 480; y++)
      for (let x = 0; x < 640; x++) {
        if (screens[0][y * 640 + x] === screens[1][y * 640 + x]) continue;
        if (x < 490 || x > 614) fail(`they differ at ${x},${y}, off the panel`);
        panel++;
      }
    if (panel === 0) fail('the English panel looks like the Russian');
  });
} finally {
  await browser.close();
  server.stop();
}
process.exit(result.failed ? 1 : 0);
