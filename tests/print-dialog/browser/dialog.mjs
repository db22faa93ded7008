// Drives one scenario of the print dialog in Debian's Chromium.
//
//   node dialog.mjs SCENARIO ADDRESS [SCREENSHOT]
//
// ADDRESS is what orvanta-print printed. Exits 0 when the scenario passed,
// 1 with the reason on stderr when it failed, and 77 when no browser could
// be started here (the test harness skips then).
import { readFileSync, mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import http from 'node:http';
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

// The page shows exactly the controls the panels have: the same nodes, each
// visible exactly when it is shown in the panel (not hidden, nor inside a
// hidden view or an unselected inner tab), with the panel's state. Compares
// the page with the dialog's dump after every request has been answered.
async function expectFaithful(page, step) {
  await settled(page);
  const dump = await page.evaluate(async () => (await fetch('/api/dump', {
    cache: 'no-store', headers: { 'X-Orvanta-Token': sessionStorage.getItem('orvanta-print-token') },
  })).json());
  const problems = await page.evaluate((d) => {
    const out = [];
    const check = (root, container, nodes) => {
      const byId = new Map(nodes.map((n) => [n.id, n]));
      const shown = (n) => {
        if (n.hidden) return false;
        if (n.id === '') return true;
        const parent = byId.get(n.parent);
        if (parent.kind === 'tabview' && Number(n.id.split('.').pop()) !== parent.selected) return false;
        return shown(parent);
      };
      const els = [...container.querySelectorAll('[data-id]')];
      const onPage = new Set(els.map((e) => e.dataset.id));
      for (const id of onPage) if (!byId.has(id)) out.push(`${root} ${id}: on the page, not in the panel`);
      for (const n of nodes) {
        const where = `${root} ${n.id} ${n.kind} "${n.name || n.title}"`;
        const el = container.querySelector(`[data-id="${CSS.escape(n.id)}"]`);
        if (!el) { out.push(`${where}: missing on the page`); continue; }
        if (!el.classList.contains(`kind-${n.kind}`)) { out.push(`${where}: the page has ${el.className}`); continue; }
        const visible = el.checkVisibility();
        if (visible !== shown(n)) { out.push(`${where}: ${visible ? 'shown' : 'hidden'} on the page`); continue; }
        if (!visible) continue;
        const input = el.matches('input, select') ? el : el.querySelector('input, select');
        const enabled = n.enabled !== false;
        switch (n.kind) {
          case 'checkbox': case 'radiobutton':
            if (input.checked !== (n.state === 1)) out.push(`${where}: ${input.checked ? 'ticked' : 'not ticked'} on the page`);
            if (input.disabled === enabled) out.push(`${where}: enabled differs`);
            break;
          case 'popup': {
            const titles = [...input.options].map((o) => o.text);
            if (JSON.stringify(titles) !== JSON.stringify(n.items.map((i) => i.title))) out.push(`${where}: items ${titles}`);
            if (input.selectedIndex !== n.selected) out.push(`${where}: item ${input.selectedIndex} selected, panel ${n.selected}`);
            if (input.disabled === enabled) out.push(`${where}: enabled differs`);
            break;
          }
          case 'textfield':
            if (!n.editable) { if (el.textContent !== n.text) out.push(`${where}: text "${el.textContent}"`); break; }
            if (document.activeElement !== input && input.value !== n.text) out.push(`${where}: value "${input.value}"`);
            break;
          case 'securefield':
            if (document.activeElement !== input && input.value.length !== n.length) out.push(`${where}: ${input.value.length} characters`);
            break;
          case 'radio': {
            const radios = [...el.querySelectorAll('input[type=radio]')];
            const at = radios.findIndex((r) => r.checked);
            const want = n.selected ? n.selected[0] * n.columns + n.selected[1] : -1;
            if (at !== want) out.push(`${where}: cell ${at} chosen, panel ${want}`);
            break;
          }
          case 'tabview': {
            const tabs = [...el.querySelector('[role=tablist]').children];
            const at = tabs.findIndex((t) => t.getAttribute('aria-selected') === 'true');
            if (at !== n.selected) out.push(`${where}: inner tab ${at} selected, panel ${n.selected}`);
            break;
          }
          case 'table': {
            const rows = [...el.querySelectorAll('tbody tr')];
            if (rows.length !== n.rows.length) out.push(`${where}: ${rows.length} rows`);
            const sel = rows.flatMap((r, i) => (r.getAttribute('aria-selected') === 'true' ? [i] : []));
            if (JSON.stringify(sel) !== JSON.stringify(n.selectedRows)) out.push(`${where}: rows ${sel} selected`);
            break;
          }
          default: break;
        }
      }
    };
    if (d.panel) check('panel', document.querySelector('#tab-panel'), d.panel);
    else if (document.querySelector('#tab-panel [data-id]')) out.push('the page shows a panel the dialog does not');
    if (d.modal) check('modal', document.querySelector('#modal-body'), d.modal);
    else if (document.querySelector('#modal').open) out.push('the page shows a window the dialog does not');
    return out;
  }, dump);
  expect(problems.length === 0, `${step}: the page differs from the panels:\n  ${problems.join('\n  ')}`);
}

// axe-core's checks on the page as it stands, and no accessible name that is
// an outlet identifier of the layout. With SCREENSHOT_DIR set, the view is
// also saved there as <name>.png.
const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
async function expectAccessible(page, name) {
  await settled(page);
  if (process.env.SCREENSHOT_DIR) {
    mkdirSync(process.env.SCREENSHOT_DIR, { recursive: true });
    await page.screenshot({ path: `${process.env.SCREENSHOT_DIR}/${name}.png` });
  }
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(AXE);
  const violations = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] })).violations
    .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`));
  expect(violations.length === 0, `${name}: axe-core reports:\n  ${violations.join('\n  ')}`);
  const dump = await page.evaluate(async () => (await fetch('/api/dump', {
    cache: 'no-store', headers: { 'X-Orvanta-Token': sessionStorage.getItem('orvanta-print-token') },
  })).json());
  const outlets = new Set([...(dump.panel || []), ...(dump.modal || [])].map((n) => n.name).filter(Boolean));
  const names = await page.evaluate(() => [...document.querySelectorAll('#tab-panel *, #modal *')]
    .filter((el) => el.matches('input, select, button, table, [role], fieldset'))
    .map((el) => [el.getAttribute('aria-label'), ...(el.getAttribute('aria-labelledby') || '').split(' ')
      .map((id) => document.getElementById(id)?.textContent), ...[...(el.labels || [])].map((l) => l.textContent)])
    .flat().filter(Boolean).map((t) => t.trim()));
  const outletNames = names.filter((t) => outlets.has(t));
  expect(outletNames.length === 0, `${name}: accessible names that are outlet identifiers: ${outletNames.join(', ')}`);
  console.log(`accessible: ${name}`);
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
  await page.getByLabel('Function:').selectOption({ label: 'Private Print' });
  await settled(page);
  const access = page.getByRole('checkbox', { name: 'Access code:' });
  if (!(await access.isChecked())) await access.check();
  const code = page.getByRole('textbox', { name: 'Access code:' });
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
  // The General tab: a refused page range says why; a good one and a paper
  // size from the PPD reach the job.
  async generalTab(page) {
    await ready(page);
    const files = await page.locator('#files').textContent();
    expect(files === 'quarterly-report.ps', `the header names "${files}"`);
    const pages = page.getByLabel('Pages', { exact: true });
    await pages.fill('3-1');
    await pages.press('Tab');
    await settled(page);
    const refusal = await page.locator('#status').textContent();
    expect(/not a page range/.test(refusal), `no refusal for 3-1: "${refusal}"`);
    await pages.fill('2-3');
    await pages.press('Tab');
    await page.getByLabel('Paper size').selectOption({ label: 'A5' });
    await page.getByLabel('Orientation').selectOption({ label: 'Portrait' });
    await page.getByLabel('Collate').uncheck();
    await settled(page);
    expect(await page.locator('#status').textContent() === '', 'an error is still shown');
    expect(await page.getByLabel('Paper size').inputValue() === 'A5', 'A5 was not taken');
    await printAndFollow(page);
  },
  // Every tab and window: axe-core finds nothing, and no control is named by
  // its outlet identifier. Also the screenshots for the manual.
  async accessibility(page) {
    await ready(page);
    await expectAccessible(page, 'general');
    await panelTab(page, 'Publishing');
    await page.getByRole('checkbox', { name: 'Cover Mode', exact: true }).check();
    await expectAccessible(page, 'publishing-cover-mode');
    await page.getByRole('tab', { name: 'Page Insert' }).click();
    await page.getByRole('checkbox', { name: 'Page Insert', exact: true }).check();
    await expectAccessible(page, 'publishing-page-insert');
    await page.getByRole('checkbox', { name: 'Page Insert', exact: true }).uncheck(); // no pages named
    await panelTab(page, 'Watermark');
    await page.getByLabel('Print a watermark').check();
    await expectAccessible(page, 'watermark');
    await panelTab(page, 'Job Settings');
    await page.getByLabel('Use job storage').check();
    await page.getByLabel('Function:').selectOption({ label: 'Private Print' });
    await expectAccessible(page, 'job-settings-private-print');
    await page.getByLabel('Function:').selectOption({ label: 'Custom Box' });
    await expectAccessible(page, 'job-settings-custom-box');
    const modal = page.locator('#modal');
    await page.getByRole('button', { name: 'Custom Box Settings...' }).click();
    await modal.waitFor({ state: 'visible' });
    await expectAccessible(page, 'window-custom-box-settings');
    await modal.getByRole('button', { name: 'Cancel', exact: true }).click();
    await modal.waitFor({ state: 'hidden' });
    await page.getByLabel('Function:').selectOption({ label: 'Private Print' });
    await panelTab(page, 'Job Accounting');
    await page.getByRole('checkbox', { name: 'Job Accounting', exact: true }).check();
    await expectAccessible(page, 'job-accounting');
    await page.getByRole('button', { name: 'Edit List...' }).click();
    await modal.waitFor({ state: 'visible' });
    await expectAccessible(page, 'window-account-id-list');
    await modal.getByRole('button', { name: 'Add...' }).click();
    await page.waitForFunction(() => document.querySelector('#modal-title').textContent === 'Add Account ID');
    await expectAccessible(page, 'window-add-account-id');
    await modal.getByLabel('Account ID').fill('12345678');
    await modal.getByLabel('Account ID').press('Tab');
    await modal.getByLabel('Description').fill('Marketing');
    await modal.getByLabel('Description').press('Tab');
    await modal.getByRole('button', { name: 'OK', exact: true }).click();
    await page.waitForFunction(() => document.querySelector('#modal-title').textContent === 'Account ID List');
    await modal.getByRole('button', { name: 'OK', exact: true }).click();
    await modal.waitFor({ state: 'hidden' });
    await page.getByRole('button', { name: 'Choose...' }).click();
    await modal.waitFor({ state: 'visible' });
    await expectAccessible(page, 'window-choose-account-id');
    await modal.locator('table').focus();
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => document.querySelector('#modal tr[aria-selected=true]'));
    await page.keyboard.press('Enter');
    await modal.waitFor({ state: 'hidden' });
    await page.getByRole('button', { name: 'Help', exact: true }).click();
    await page.locator('#help').waitFor({ state: 'visible' });
    await expectAccessible(page, 'window-help');
    await page.getByRole('button', { name: 'Close', exact: true }).click();
    await page.getByRole('tab', { name: 'Summary' }).click();
    await expectAccessible(page, 'summary');
    await page.getByRole('tab', { name: 'Preview' }).click();
    await page.waitForSelector('#sheets li', { timeout: 90000 });
    await expectAccessible(page, 'preview');
    // An alert: the access code emptied, then Print.
    await panelTab(page, 'Job Settings');
    await page.getByRole('textbox', { name: 'Access code:' }).fill('');
    await page.getByRole('textbox', { name: 'Access code:' }).press('Tab');
    await page.getByRole('button', { name: 'Print', exact: true }).click();
    await page.locator('#alert').waitFor({ state: 'visible' });
    await expectAccessible(page, 'window-alert');
    await page.keyboard.press('Enter');
    await page.getByRole('button', { name: 'Cancel', exact: true }).click();
  },
  // Left alone, the dialog ends after --idle seconds (its polls are not user
  // actions), and the page says so plainly.
  async idleEnd(page) {
    await ready(page);
    await page.locator('#ended').waitFor({ state: 'visible', timeout: 20000 });
    console.log(`ended: ${await page.locator('#ended').textContent()}`);
    expect(await page.getByRole('button', { name: 'Print', exact: true }).isDisabled(), 'Print is still enabled');
  },

  // The browser holds no cookie for the dialog, and another service on the
  // loopback that the browser visits gets nothing of it.
  async noCookie(page) {
    await ready(page);
    await panelTab(page, 'Job Settings');
    await settled(page);
    const cookies = await page.context().cookies();
    expect(cookies.length === 0, `cookies: ${JSON.stringify(cookies)}`);
    expect(!page.url().includes('token'), `the address bar keeps the token: ${page.url()}`);
    const seen = [];
    const other = http.createServer((req, res) => { seen.push(JSON.stringify(req.headers)); res.end('other'); });
    await new Promise((resolve) => other.listen(0, '127.0.0.1', resolve));
    try {
      await page.goto(`http://127.0.0.1:${other.address().port}/`);
    } finally {
      other.closeAllConnections();
      other.close();
    }
    console.log(`other port saw: ${seen.join(' ')}`);
    expect(seen.length > 0 && !seen.join('').toLowerCase().includes('cookie'), 'the other port got a cookie');
    // Back to the dialog: it still answers, and a reload keeps the tab's token.
    await ready(page);
    await page.reload();
    await page.waitForSelector('html[data-ready="1"]', { timeout: TIMEOUT });
    await panelTab(page, 'Watermark');
    await page.getByRole('button', { name: 'Cancel', exact: true }).click();
  },
  // Every tab twice, a change in between, and the page compared with the
  // panels after each step; a tick the panel does not take is taken back.
  async revisit(page) {
    await ready(page);
    const changes = {
      first: {
        Publishing: () => page.getByRole('checkbox', { name: 'Cover Mode', exact: true }).check(),
        Watermark: () => page.getByLabel('Print a watermark').check(),
        'Job Settings': () => page.getByLabel('Use job storage').check(),
        'Job Accounting': () => page.getByRole('checkbox', { name: 'Job Accounting', exact: true }).check(),
      },
      second: {
        Publishing: () => page.getByRole('tab', { name: 'Page Insert' }).click(),
        Watermark: () => page.getByLabel('Colour:').selectOption({ label: 'Red' }),
        'Job Settings': () => page.getByLabel('Function:').selectOption({ label: 'Private Print' }),
        'Job Accounting': () => page.getByRole('checkbox', { name: 'Job Accounting', exact: true }).uncheck(),
      },
    };
    for (const round of ['first', 'second']) {
      for (const [tab, change] of Object.entries(changes[round])) {
        await panelTab(page, tab);
        await expectFaithful(page, `${round} visit of ${tab}`);
        await change();
        await expectFaithful(page, `${round} change on ${tab}`);
      }
    }
    await page.getByRole('tab', { name: 'General', exact: true }).click();
    await panelTab(page, 'Watermark');
    await expectFaithful(page, 'Watermark after General');
    // Publishing with its Cover Mode inner tab: a script ticks the Page
    // Insert box of the hidden tab; the page shows what the panel made of it.
    await panelTab(page, 'Publishing');
    await page.getByRole('tab', { name: 'Cover Mode' }).click();
    await expectFaithful(page, 'Publishing, Cover Mode tab');
    await page.evaluate(() => {
      const box = [...document.querySelectorAll('#tab-panel input[type=checkbox]')]
        .find((b) => !b.checkVisibility() && b.closest('label').textContent.includes('Page Insert'));
      box.click();
    });
    await expectFaithful(page, 'a tick on a hidden tab');
    await page.getByRole('tab', { name: 'Summary' }).click();
    const summary = await page.locator('#summary').textContent();
    console.log(`summary: ${summary}`);
    await page.getByRole('button', { name: 'Cancel', exact: true }).click();
  },

  // The panel settings go along to a printer that offers them; what the
  // next printer lacks is named, and the rest stays.
  async printerChange(page) {
    await ready(page);
    await panelTab(page, 'Watermark');
    await page.getByLabel('Print a watermark').check();
    await page.getByLabel('Colour:').selectOption({ label: 'Red' });
    await panelTab(page, 'Job Settings');
    await page.getByLabel('Use job storage').check();
    await page.getByLabel('Function:').selectOption({ label: 'Private Print' });
    await settled(page);
    await page.getByRole('tab', { name: 'General', exact: true }).click();
    await page.getByLabel('Printer', { exact: true }).selectOption('pell-copy');
    await settled(page);
    await panelTab(page, 'Watermark');
    await expectFaithful(page, 'Watermark on pell-copy');
    expect(await page.getByLabel('Print a watermark').isChecked(), 'the watermark was dropped on pell-copy');
    expect(await page.getByLabel('Colour:').inputValue() !== '' &&
      (await page.getByLabel('Colour:').locator('option:checked').textContent()) === 'Red', 'the colour was dropped');
    await panelTab(page, 'Job Settings');
    await expectFaithful(page, 'Job Settings on pell-copy');
    expect((await page.getByLabel('Function:').locator('option:checked').textContent()) === 'Private Print',
      'private printing was dropped on pell-copy');
    await page.getByRole('tab', { name: 'General', exact: true }).click();
    await page.getByLabel('Printer', { exact: true }).selectOption('pell-mono');
    await settled(page);
    const warning = await page.locator('#status').textContent();
    console.log(`status: ${warning}`);
    expect(/pell-mono.*not kept.*Red/.test(warning), `no word of what was dropped: "${warning}"`);
    await panelTab(page, 'Job Settings');
    await expectFaithful(page, 'Job Settings on pell-mono');
    expect((await page.getByLabel('Function:').locator('option:checked').textContent()) === 'Private Print',
      'private printing was dropped on pell-mono');
    await panelTab(page, 'Watermark');
    await expectFaithful(page, 'Watermark on pell-mono');
    await page.getByRole('button', { name: 'Cancel', exact: true }).click();
  },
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
    await page.getByLabel('Function:').selectOption({ label: 'Custom Box' });
    const modal = page.locator('#modal');
    await page.getByRole('button', { name: 'Custom Box Settings...' }).click();
    await modal.waitFor({ state: 'visible' });
    await modal.getByLabel('Ask for them when printing').check();
    await modal.getByRole('button', { name: 'OK', exact: true }).click();
    await modal.waitFor({ state: 'hidden' });
    await page.getByRole('button', { name: 'Print', exact: true }).click();
    await modal.waitFor({ state: 'visible' });
    console.log(`prompt: ${await page.locator('#modal-title').textContent()}`);
    await modal.getByLabel('Box number:').fill('7');
    await modal.getByLabel('Box number:').press('Tab');
    await modal.getByLabel('Password:').fill('1234');
    await modal.getByLabel('Password:').press('Tab');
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
    const labels = await page.locator('#sheets .mark').allTextContents();
    console.log(`labels: ${labels.join(' | ')}`);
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
    // The host's test panel has no labels: its field is the Code tab's first text box.
    const code = page.getByRole('tabpanel', { name: 'Code' }).getByRole('textbox').first();
    await settled(page); // the field is enabled by the tick's answer
    await code.pressSequentially('12a345', { delay: 20 });
    await page.waitForFunction(() => !document.querySelector('[aria-busy=true]'));
    await expectValue(code, '1234');
    await code.press('Enter');
    await page.getByRole('button', { name: 'Note...' }).click();
    const modal = page.locator('#modal');
    await modal.waitFor({ state: 'visible', timeout: TIMEOUT });
    expect(await page.locator('#modal-title').textContent() === 'Note', 'the modal window has no title');
    await modal.getByRole('textbox').fill('seen');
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
  const focus = await locator.page().evaluate(() => document.activeElement?.outerHTML.slice(0, 200));
  throw new Failure(`the field shows "${await locator.inputValue()}", expected "${wanted}" (focus on ${focus})`);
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
    // Once the program has ended (cancelled, printed, idle), the browser itself
    // reports the page's next poll as a refused connection.
    page.on('console', (m) => {
      if (m.type() === 'error' && !/ERR_CONNECTION_REFUSED/.test(m.text())) errors.push(m.text());
    });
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
