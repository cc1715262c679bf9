// The page in each language: Russian with no ?lang, English with ?lang=en —
// the page's own words, the program's title line, its screen (the panel's
// labels differ, the rest of the screen is the same) and what it says of a
// pattern that asks for another rule.
// Usage: node language_test.mjs PAGE_FOLDER ...
import {serve, launch, openPage, click, canvasIndices, checks, fail, eventually} from './browser.mjs';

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
