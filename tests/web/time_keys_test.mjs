// The time keys reach the program in the page as in the window: N and the
// right arrow step, the left arrow and Backspace go back, Home returns to
// the first generation, Ctrl+Z undoes it, R fills the field, S shows its
// note, F1 opens the key page and any key closes it; a browser key such as
// Ctrl+R stays the browser's.
// Usage: node time_keys_test.mjs PAGE_FOLDER REFERENCE_FRAMES_PROGRAM
import {serve, launch, openPage, canvasIndices, click, checks, fail, eventually, sleep} from './browser.mjs';

const [pageFolder] = process.argv.slice(2);
const server = await serve(pageFolder);
const result = checks(), {check} = result;
const cellPoint = c => 40 + 4 * c + 2;
const titleLine = page => page.$eval('#title', e => e.textContent);
const steps = async page => Number((await titleLine(page)).match(/шаг (\d+)/)?.[1]);

async function expectStep(page, key, want) {
  await page.keyboard.press(key);
  await eventually(async () => {
    if (await steps(page) !== want) fail(`after ${key} the title reads "${await titleLine(page)}", not step ${want}`);
  });
}

try {
  const browser = await launch({width: 1280, height: 800});
  const page = await openPage(browser, server.url);
  await sleep(300);

  await check('N, the arrows, Backspace and Home move through the generations; Ctrl+Z undoes Home', async () => {
    for (const [x, y] of [[51, 49], [52, 49], [50, 50], [51, 50], [51, 51]]) await click(page, cellPoint(x), cellPoint(y));
    await click(page, 620, 300);  // the canvas has the keys
    await expectStep(page, 'n', 1);
    await expectStep(page, 'ArrowRight', 2);
    await expectStep(page, 'n', 3);
    await expectStep(page, 'ArrowLeft', 2);
    await expectStep(page, 'Backspace', 1);
    await expectStep(page, 'ArrowRight', 2);
    await expectStep(page, 'Home', 0);
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    await eventually(async () => {
      if (await steps(page) !== 2) fail(`after Ctrl+Z the title reads "${await titleLine(page)}"`);
    });
  });

  await check('F1 opens the key page over the view and any key closes it', async () => {
    const gridLine = async () => (await canvasIndices(page))[200 * 640 + 436];
    if (await gridLine() !== 0) fail('no grid line where the page will be');
    await page.keyboard.press('F1');
    await eventually(async () => {
      if (await gridLine() !== 15) fail('F1 showed no white page over the view');
    });
    await page.keyboard.press('q');
    await eventually(async () => {
      if (await gridLine() !== 0) fail('a key did not close the key page');
    });
  });
  await check('R fills the field at random and S shows its note', async () => {
    await page.keyboard.press('r');
    await eventually(async () => {
      const live = Number((await titleLine(page)).match(/клеток (\d+)/)?.[1]);
      if (!(live > 3000 && live < 4000)) fail(`after R the title reads "${await titleLine(page)}"`);
    });
    await page.keyboard.press('s');
    await eventually(async () => {
      if (!(await titleLine(page)).includes('стоп при повторе')) fail(`after S the title reads "${await titleLine(page)}"`);
    });
  });

  await browser.close();
} finally {
  server.close();
}
process.exit(result.failed ? 1 : 0);
