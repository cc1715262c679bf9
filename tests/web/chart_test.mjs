// The population plot in the page: G shows the program's plot over the view
// as in the window, and the chart in the panel follows a run in the
// program's red and green; a small screen (1280 × 720) starts without the chart, and its
// button shows it.
// Usage: node chart_test.mjs PAGE_FOLDER
import {serve, launch, openPage, canvasIndices, click, checks, fail, eventually, sleep} from './browser.mjs';

const [pageFolder] = process.argv.slice(2);
const server = await serve(pageFolder);
const result = checks(), {check} = result;
const titleLine = page => page.$eval('#title', e => e.textContent);
const steps = async page => Number((await titleLine(page)).match(/шаг (\d+)/)?.[1]);

// The chart's pixels of the program's red, green and black, counted.
const chartColours = page => page.evaluate(() => {
  const c = document.getElementById('chart');
  if (c.closest('[hidden]') || !c.width) return null;
  const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const near = (i, r, g, b) => Math.abs(data[i] - r) + Math.abs(data[i + 1] - g) + Math.abs(data[i + 2] - b) < 60;
  const n = {red: 0, green: 0, black: 0};
  for (let i = 0; i < data.length; i += 4) {
    if (near(i, 0xaa, 0, 0)) n.red++;
    else if (near(i, 0, 0xaa, 0)) n.green++;
    else if (near(i, 0, 0, 0)) n.black++;
  }
  return n;
});

try {
  const browser = await launch({width: 1400, height: 1100});
  const page = await openPage(browser, server.url);
  await sleep(300);

  await check('a run of both races shows in the chart in the panel, red and green', async () => {
    await click(page, 620, 300);  // the canvas has the keys
    await page.keyboard.down('Shift');
    await page.keyboard.press('r');
    await page.keyboard.up('Shift');
    await click(page, 552, 176);  // "Две Рассы"
    await page.keyboard.press(' ');
    await eventually(async () => {
      if (!(await steps(page) >= 100)) fail(`the run did not reach step 100: "${await titleLine(page)}"`);
    });
    await page.keyboard.press(' ');
    await eventually(async () => {  // stopped: G then goes to the control loop, not to the run
      const before = await steps(page);
      await sleep(400);
      if (await steps(page) !== before) fail('Space did not stop the run');
    });
    await eventually(async () => {
      const n = await chartColours(page);
      if (!n) fail('the chart is not shown on a large screen');
      if (n.red < 50 || n.green < 50 || n.black < 50)
        fail(`the chart has ${n.red} red, ${n.green} green and ${n.black} black pixels`);
    });
  });

  await check('G shows the plot over the view, with red and green curves, and a key closes it', async () => {
    const gridLine = async () => (await canvasIndices(page))[200 * 640 + 436];
    await page.keyboard.press('g');
    await eventually(async () => {
      const screen = await canvasIndices(page);
      if (screen[200 * 640 + 436] !== 15) fail('G showed no plot over the view');
      let red = 0, green = 0;
      for (let y = 41; y < 440; y++)
        for (let x = 41; x < 440; x++) {
          red += screen[y * 640 + x] === 4;
          green += screen[y * 640 + x] === 2;
        }
      if (red < 100 || green < 100) fail(`the plot has ${red} red and ${green} green pixels in the view`);
    });
    await page.keyboard.press('q');
    await eventually(async () => {
      if (await gridLine() !== 0) fail('a key did not close the plot');
    });
  });

  await check('the button hides the chart and shows it again', async () => {
    await page.click('#chart-toggle');
    if (await chartColours(page) !== null) fail('the chart is still shown');
    if (await page.$eval('#chart-toggle', b => b.getAttribute('aria-pressed')) !== 'false') fail('the button is still pressed');
    await page.click('#chart-toggle');
    await eventually(async () => {
      const n = await chartColours(page);
      if (!n || n.red < 50) fail(`the chart came back as ${JSON.stringify(n)}`);
    });
  });
  await browser.close();

  const small = await launch({width: 1280, height: 720});
  try {
    const phone = await openPage(small, server.url);
    await check('a small screen (1280 × 720) starts without the chart; its button shows it', async () => {
      await sleep(300);
      if (await chartColours(phone) !== null) fail('the chart is shown on a small screen');
      await phone.click('#chart-toggle');
      await eventually(async () => {
        if (await chartColours(phone) === null) fail('the button did not show the chart');
      });
    });
  } finally {
    await small.close();
  }
} finally {
  server.close();
}
process.exit(result.failed ? 1 : 0);
