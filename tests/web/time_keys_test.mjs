// The time keys reach the program in the page as in the window: N and the
// right arrow step, the left arrow and Backspace go back, Home returns to
// the first generation, Ctrl+Z undoes it, R fills the field, S shows its
// note, F1 opens the key page and any key closes it; a browser key such as
// Ctrl+R stays the browser's. The panel's commands have keys too (M, Ctrl+S,
// Ctrl+O, C, 2, T, X, H, Alt+X): the dialogs take Escape, digits, arrows
// and Enter, the live region says which is open, Tab stays with the canvas
// meanwhile, and the canvas shows a ring when the keyboard brings the focus.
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

  const openSaid = () => page.$eval('#open', e => e.textContent);
  const pixel = async (x, y) => (await canvasIndices(page))[y * 640 + x];
  const combo = async (...keys) => {
    for (const k of keys) await page.keyboard.down(k);
    for (const k of keys.reverse()) await page.keyboard.up(k);
  };

  await check('M opens the zoom dialog, the live region names it, Tab stays, Escape cancels', async () => {
    await page.keyboard.press('m');
    await eventually(async () => {
      if (await pixel(120, 45) !== 11) fail('M showed no zoom dialog');
      if (!(await openSaid()).includes('1:1')) fail(`the live region says "${await openSaid()}"`);
    });
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => document.activeElement.id);
    if (focused !== 'screen') fail(`Tab in the dialog took the focus to "${focused}"`);
    await page.keyboard.press('Escape');
    await eventually(async () => {
      if (await pixel(436, 200) !== 0) fail('Escape did not close the zoom dialog');
      if (await openSaid() !== '') fail(`after the dialog the live region says "${await openSaid()}"`);
    });
  });

  await check('Ctrl+S and 4 save into "Поле  4", C clears, Ctrl+O and 4 load it back', async () => {
    await page.keyboard.press('c');
    await click(page, cellPoint(20), cellPoint(20));
    await click(page, 620, 300);
    await combo('Control', 's');
    await eventually(async () => {
      if (!(await openSaid()).includes('10')) fail(`after Ctrl+S the live region says "${await openSaid()}"`);
    });
    await page.keyboard.press('4');
    await eventually(async () => {
      const said = await page.$eval('#status', e => e.textContent);
      if (!said.includes('Поле 4 сохранено')) fail(`after 4 the page says "${said}"`);
    });
    await page.keyboard.press('c');
    await eventually(async () => {
      if (!(await titleLine(page)).includes('клеток 0')) fail(`after C the title reads "${await titleLine(page)}"`);
    });
    await combo('Control', 'o');
    await page.keyboard.press('4');
    await eventually(async () => {
      if (!(await titleLine(page)).includes('клеток 1')) fail(`after Ctrl+O and 4 the title reads "${await titleLine(page)}"`);
      if (await pixel(cellPoint(20), cellPoint(20)) !== 4) fail('the loaded cell is not on the view');
    });
  });

  await check('X switches the race, T and 2 the marks, H shows the help and Escape closes it', async () => {
    await page.keyboard.press('x');
    await eventually(async () => {
      if (await pixel(550, 310) !== 2) fail('X did not switch the race');
    });
    await page.keyboard.press('t');
    await page.keyboard.press('2');
    await eventually(async () => {
      if (await pixel(476, 215) !== 7) fail('T left the turbo mark');
      if (await pixel(476, 186) !== 4) fail('2 drew no two-race mark');
    });
    await page.keyboard.press('h');
    await eventually(async () => {
      if (await pixel(436, 200) !== 15) fail('H showed no help');
      if (!(await openSaid()).includes('1')) fail(`on the help the live region says "${await openSaid()}"`);
    });
    await page.keyboard.press('Escape');
    await eventually(async () => {
      if (await pixel(436, 200) !== 0) fail('Escape did not close the help');
    });
  });

  await check('the canvas shows a focus ring when Tab brings the keyboard back to it', async () => {
    // From the first of the page's controls, Shift+Tab goes back to the canvas.
    await page.focus('#fullscreen');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const ring = await page.$eval('#screen', e => ({
      focused: document.activeElement === e, visible: e.matches(':focus-visible'),
      style: getComputedStyle(e).outlineStyle, width: parseFloat(getComputedStyle(e).outlineWidth)}));
    if (!ring.focused || !ring.visible || ring.style === 'none' || !(ring.width >= 2))
      fail(`the canvas's focus: ${JSON.stringify(ring)}`);
  });

  await check('Alt+X ends the program as "Выход" does', async () => {
    await combo('Alt', 'x');
    await eventually(async () => {
      if (await page.$eval('#ended', e => getComputedStyle(e).display) === 'none') fail('the page does not say the program ended');
    });
  });

  await browser.close();
} finally {
  server.close();
}
process.exit(result.failed ? 1 : 0);
