// Drives one scenario of the print dialog in Debian's Chromium.
//
//   node dialog.mjs SCENARIO ADDRESS [SCREENSHOT]
//
// ADDRESS is what orvanta-print printed. Exits 0 when the scenario passed,
// 1 with the reason on stderr when it failed, and 77 when no browser could
// be started here (the test harness skips then).
import { launchChromium } from './launch.mjs';

const [scenarioName, address, screenshot] = process.argv.slice(2);
// Generous: the machine may be shared by many builds.
const TIMEOUT = 30000;

class Failure extends Error {}
function expect(condition, message) {
  if (!condition) throw new Failure(message);
}

async function ready(page) {
  await page.goto(address);
  await page.waitForSelector('html[data-ready="1"]', { timeout: TIMEOUT });
}

// Every request the page sent has been answered.
async function settled(page) {
  await page.waitForFunction(() => (document.documentElement.dataset.pending || '0') === '0',
    null, { timeout: TIMEOUT });
}

async function panelTab(page, name) {
  await page.getByRole('tab', { name, exact: true }).click();
  await page.waitForSelector('#tab-panel .ctl', { timeout: TIMEOUT });
}

async function waitForJob(page, state) {
  await page.waitForFunction(
    (s) => document.querySelector('#job')?.dataset.state === s,
    state, { timeout: 60000 });
}

// Ends with the job's final state on the page and on stdout.
async function printAndFollow(page) {
  await page.getByRole('button', { name: 'Print', exact: true }).click();
  await waitForJob(page, 'completed');
  console.log(await page.locator('#job').textContent());
}

async function expectAlert(page, title) {
  const alert = page.locator('#alert');
  await alert.waitFor({ state: 'visible', timeout: TIMEOUT });
  const shown = await page.locator('#alert-title').textContent();
  expect(shown === title, `alert "${shown}", expected "${title}"`);
  console.log(`alert: ${shown}: ${await page.locator('#alert-message').textContent()}`);
  await page.keyboard.press('Enter'); // the alert's button has the focus
  await alert.waitFor({ state: 'hidden', timeout: TIMEOUT });
}

// The four panels: private printing under 4711, a red watermark, front and
// back covers, a sheet inserted before page 3.
async function officeReport(page, accessCode) {
  await ready(page);
  await panelTab(page, 'Job Settings');
  await page.getByLabel('Use job storage').check();
  await page.getByLabel('featuresPopUpButton').selectOption({ label: 'Private Print' });
  await settled(page);
  const access = page.getByLabel('Access code:');
  if (!(await access.isChecked())) await access.check();
  const code = page.getByLabel('accessCodeTextField');
  await code.fill(''); // the panel offers the user's own default code
  await code.pressSequentially(accessCode, { delay: 20 });
  if (accessCode === '47x') await expectValue(code, '47'); // refused as typed
  await code.press('Tab');
  await panelTab(page, 'Watermark');
  await page.getByLabel('Print a watermark').check();
  await page.getByLabel('Colour:').selectOption({ label: 'Red' });
  await panelTab(page, 'Publishing');
  await page.getByRole('checkbox', { name: 'Cover Mode', exact: true }).check();
  await page.getByLabel('Front and Back Covers').check();
  await page.getByLabel('Cover Paper').selectOption({ label: 'Tray 3' });
  await page.getByRole('tab', { name: 'Page Insert' }).click();
  await page.getByRole('checkbox', { name: 'Page Insert', exact: true }).check();
  const pages = page.getByLabel('Insert Before Pages');
  await pages.fill('3');
  await pages.press('Enter');
  await page.getByLabel('Inserted Sheet Paper').selectOption({ label: 'Coloured Paper' });
}

const scenarios = {
  async office(page) {
    await officeReport(page, '4711');
    await page.getByRole('tab', { name: 'Summary' }).click();
    console.log(`summary: ${await page.locator('#summary').textContent()}`);
    await printAndFollow(page);
  },

  // Letters are refused as typed; a code of the wrong length is refused at print.
  async invalidAccessCode(page) {
    await officeReport(page, '47x');
    await page.getByRole('button', { name: 'Print', exact: true }).click();
    const alert = page.locator('#alert');
    await alert.waitFor({ state: 'visible', timeout: TIMEOUT });
    console.log(`alert: ${await page.locator('#alert-title').textContent()}: ${await page.locator('#alert-message').textContent()}`);
    await page.keyboard.press('Enter');
    expect(await page.locator('#job').isHidden(), 'a job was shown');
    await page.getByRole('button', { name: 'Cancel', exact: true }).click();
    await page.locator('#job').waitFor({ state: 'visible', timeout: TIMEOUT });
  },

  // A custom box job whose box number and password are asked for at print time.
  async customBox(page) {
    await ready(page);
    await panelTab(page, 'Job Settings');
    await page.getByLabel('Use job storage').check();
    await page.getByLabel('featuresPopUpButton').selectOption({ label: 'Custom Box' });
    const modal = page.locator('#modal');
    await page.getByRole('button', { name: 'Custom Box Settings...' }).click();
    await modal.waitFor({ state: 'visible' });
    await modal.getByLabel('Ask for them when printing').check();
    await modal.getByRole('button', { name: 'OK', exact: true }).click();
    await modal.waitFor({ state: 'hidden' });
    await page.getByRole('button', { name: 'Print', exact: true }).click();
    await modal.waitFor({ state: 'visible' });
    console.log(`prompt: ${await page.locator('#modal-title').textContent()}`);
    await modal.getByLabel('boxNumberTextField').fill('7');
    await modal.getByLabel('boxNumberTextField').press('Tab');
    await modal.getByLabel('passwordSecureTextField').fill('1234');
    await modal.getByLabel('passwordSecureTextField').press('Tab');
    await modal.getByRole('button', { name: 'OK', exact: true }).click();
    await waitForJob(page, 'completed');
    console.log(await page.locator('#job').textContent());
  },

  // The account list filled through its windows, then the chooser worked
  // with the keyboard alone: focus, arrow keys, Return.
  async accountChooser(page) {
    await ready(page);
    await panelTab(page, 'Job Accounting');
    await page.getByRole('checkbox', { name: 'Job Accounting', exact: true }).check();
    const modal = page.locator('#modal');
    const title = page.locator('#modal-title');
    await page.getByRole('button', { name: 'Edit List...' }).click();
    await modal.waitFor({ state: 'visible' });
    await modal.getByRole('button', { name: 'Add...' }).click();
    await page.waitForFunction(() => document.querySelector('#modal-title').textContent === 'Add Account ID');
    // The list lives in the user's preferences: an ID of this run's own.
    const id = String(Date.now() % 100000000).padStart(8, '1');
    await modal.getByLabel('Account ID').fill(id);
    await modal.getByLabel('Account ID').press('Tab');
    await modal.getByLabel('Description').fill('Marketing');
    await modal.getByLabel('Description').press('Tab');
    await modal.getByRole('button', { name: 'OK', exact: true }).click();
    await page.waitForFunction(() => document.querySelector('#modal-title').textContent === 'Account ID List' || document.querySelector('#alert').open);
    expect(!(await page.locator('#alert').isVisible()), `alert: ${await page.locator('#alert-message').textContent()}`);
    await modal.getByRole('button', { name: 'OK', exact: true }).click();
    await modal.waitFor({ state: 'hidden' });
    const choose = page.getByRole('button', { name: 'Choose...' });
    await choose.focus();
    await page.keyboard.press('Enter');
    await modal.waitFor({ state: 'visible' });
    console.log(`window: ${await title.textContent()}`);
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => document.querySelector('#modal tr[aria-selected=true]'));
    const chosen = await page.locator('#modal tr[aria-selected=true] td').first().textContent();
    await page.keyboard.press('Enter');
    await modal.waitFor({ state: 'hidden' });
    await expectValue(page.locator('#tab-panel').getByLabel('Account ID'), chosen);
    await page.getByRole('button', { name: 'Cancel', exact: true }).click();
  },

  async preview(page) {
    await officeReport(page, '4711');
    await page.getByRole('button', { name: 'Preview', exact: true }).click();
    await page.waitForSelector('#sheets li', { timeout: 90000 });
    const marks = await page.locator('#sheets li').evaluateAll((items) => items.map((li) => li.dataset.mark));
    console.log(`marks: ${marks.join(' ')}`);
    await page.getByRole('button', { name: 'Cancel', exact: true }).click();
  },

  // The dialog machinery on the host's test panel: generic rendering, the
  // formatter acting as the user types, a modal window, a print.
  async testPanel(page) {
    await ready(page);
    expect(await page.locator('#printer').inputValue() === 'pell', 'the queue is not chosen');
    await panelTab(page, 'Test Panel');
    await page.getByLabel('Use test settings').check();
    await page.getByRole('tab', { name: 'Code' }).click();
    const code = page.getByLabel('codeField');
    await code.pressSequentially('12a345', { delay: 20 });
    await page.waitForFunction(() => !document.querySelector('[aria-busy=true]'));
    await expectValue(code, '1234');
    await code.press('Enter');
    await page.getByRole('button', { name: 'Note...' }).click();
    const modal = page.locator('#modal');
    await modal.waitFor({ state: 'visible', timeout: TIMEOUT });
    expect(await page.locator('#modal-title').textContent() === 'Note', 'the modal window has no title');
    await page.getByLabel('noteField').fill('seen');
    await page.getByRole('button', { name: 'OK', exact: true }).click();
    await modal.waitFor({ state: 'hidden', timeout: TIMEOUT });
    await page.getByRole('tab', { name: 'Summary' }).click();
    const summary = await page.locator('#summary').textContent();
    expect(summary.includes('Test Panel') && summary.includes('On'), `summary: ${summary}`);
    await printAndFollow(page);
  },

  // A refused save: the alert shows, nothing is printed, the dialog stays open.
  async testPanelRefused(page) {
    await ready(page);
    await panelTab(page, 'Test Panel');
    await page.getByLabel('Use test settings').check();
    await page.getByRole('button', { name: 'Print', exact: true }).click();
    await expectAlert(page, 'Code Error');
    expect(await page.locator('#job').isHidden(), 'a job was shown');
    expect(await page.getByRole('button', { name: 'Print', exact: true }).isEnabled(), 'the dialog closed');
    await page.getByRole('button', { name: 'Cancel', exact: true }).click();
    await page.locator('#job').waitFor({ state: 'visible', timeout: TIMEOUT });
  },
};

async function expectValue(locator, wanted) {
  for (let i = 0; i < 100; ++i) {
    if (await locator.inputValue() === wanted) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Failure(`the field shows "${await locator.inputValue()}", expected "${wanted}"`);
}

async function main() {
  const scenario = scenarios[scenarioName];
  if (!scenario) {
    console.error(`no scenario "${scenarioName}"; known: ${Object.keys(scenarios).join(', ')}`);
    return 1;
  }
  const browser = await launchChromium();
  if (!browser) return 77;
  try {
    const page = await browser.newPage({ viewport: { width: 900, height: 720 } });
    page.setDefaultTimeout(TIMEOUT);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await scenario(page);
    if (screenshot) await page.screenshot({ path: screenshot });
    // A Content-Security-Policy violation or a script error fails the scenario.
    expect(errors.length === 0, `the page reported: ${errors.join(' | ')}`);
    return 0;
  } catch (e) {
    console.error(`FAILED: ${e instanceof Failure ? e.message : e.stack}`);
    return 1;
  } finally {
    await browser.close();
  }
}

process.exitCode = await main();
