// Sets the Orvanta defaults of a printer in orvanta-printer-app's web
// interface (PAPPL's printing defaults page) in Debian's Chromium: the
// watermark on, red, with a text of its own. Checks that the page has no
// field for the access code or the box password.
//
//   node printer-app.mjs DEFAULTS-PAGE-URL TEXT [SCREENSHOT]
//
// Exits 0 when the defaults were saved, 1 with the reason on stderr when
// not, 77 when no browser could be started here.
import { launchChromium } from './launch.mjs';

const [url, text, screenshot] = process.argv.slice(2);
const TIMEOUT = 30000;

const browser = await launchChromium();
if (!browser) process.exit(77);
try {
  const page = await (await browser.newContext({ viewport: { width: 1100, height: 1900 } })).newPage();
  page.setDefaultTimeout(TIMEOUT);
  await page.goto(url);
  for (const secret of ['orvanta-access-code', 'orvanta-box-password'])
    if (await page.locator(`[name="${secret}"]`).count() > 0)
      throw new Error(`the page has a field for ${secret}`);
  await page.locator('input[name="orvanta-watermark"]').check();
  await page.locator('select[name="orvanta-watermark-color"]').selectOption('red');
  await page.locator('select[name="orvanta-watermark-size"]').selectOption('144');
  await page.locator('input[name="orvanta-watermark-own-text"]').fill(text);
  await page.locator('input[type="submit"]').click();
  await page.waitForLoadState('load');
  // The page comes back with the saved values.
  await page.goto(url);
  if (!(await page.locator('input[name="orvanta-watermark"]').isChecked()))
    throw new Error('the watermark default was not saved');
  const saved = await page.locator('input[name="orvanta-watermark-own-text"]').inputValue();
  if (saved !== text) throw new Error(`the text default reads "${saved}"`);
  if (screenshot) await page.screenshot({ path: screenshot, fullPage: true });
  await browser.close();
} catch (error) {
  console.error(error.message);
  await browser.close();
  process.exit(1);
}
