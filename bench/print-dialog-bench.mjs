// Speed of orvanta-print in Chromium, on the shipped PPD (run by bench/print-dialog):
// from the program's start to the first paint of the dialog; the round trip
// of a control action (page → host → changed controls back), with the time
// from the answer's headers to its last byte, where a transport stall shows;
// and the time a preview of the sample job takes.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(path.join(here, '../tests/print-dialog/browser/node_modules/playwright-core/index.mjs'));
const [program, job] = process.argv.slice(2);
const RUNS = 5;
const ACTIONS = 60;

const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * q))]; };
const ms = (x) => `${x.toFixed(1)} ms`;

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'] });
const firstPaints = [];
const roundTrips = [];
const headerToBody = [];
const previews = [];
for (let run = 0; run < RUNS; ++run) {
  const started = Date.now();
  const child = spawn(program, ['--no-browser', '--printer', 'pell', job], { stdio: ['ignore', 'pipe', process.env.ORV_TIME ? 'inherit' : 'ignore'] });
  const address = await new Promise((resolve) => {
    createInterface({ input: child.stdout }).on('line', (l) => { const m = l.match(/http:\S+/); if (m) resolve(m[0]); });
  });
  const page = await browser.newPage();
  await page.goto(address);
  await page.waitForSelector('html[data-ready="1"]');
  const paint = await page.evaluate(() => {
    const p = performance.getEntriesByName('first-contentful-paint')[0];
    return { at: performance.timeOrigin + (p ? p.startTime : performance.now()) };
  });
  firstPaints.push(paint.at - started);
  await page.getByRole('tab', { name: 'Watermark' }).click();
  await page.getByLabel('Print a watermark').waitFor();
  // The same request the page sends for a click on the first control (a
  // small request goes in a header), on the page's keep-alive connection.
  const timings = await page.evaluate(async (count) => {
    const token = sessionStorage.getItem('orvanta-print-token');
    const out = [];
    for (let i = 0; i < count; ++i) {
      const url = `/api/action?n=${i}`;
      const t0 = performance.now();
      const res = await fetch(url, { method: 'POST', headers: { 'X-Orvanta-Token': token,
        'X-Orvanta-Request': encodeURIComponent(JSON.stringify({ root: 'panel', id: '0', verb: 'click' })) } });
      await res.json();
      const t1 = performance.now();
      const entry = performance.getEntriesByName(new URL(url, location.href).href).pop();
      out.push({ total: t1 - t0, body: entry ? entry.responseEnd - entry.responseStart : 0 });
    }
    return out;
  }, ACTIONS);
  for (const t of timings.slice(5)) { roundTrips.push(t.total); headerToBody.push(t.body); } // after warm-up
  const t0 = Date.now();
  await page.getByRole('button', { name: 'Preview', exact: true }).click();
  await page.waitForSelector('#sheets li', { timeout: 120000 });
  previews.push(Date.now() - t0);
  await page.evaluate(() => fetch('/api/cancel', { method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Orvanta-Token': sessionStorage.getItem('orvanta-print-token') }, body: '{}' }));
  await page.close();
  await new Promise((r) => child.on('exit', r));
}
await browser.close();
console.log(`first paint after start: median ${ms(quantile(firstPaints, 0.5))} (runs: ${firstPaints.map((x) => x.toFixed(0)).join(', ')} ms; target 250 ms)`);
console.log(`control action round trip: median ${ms(quantile(roundTrips, 0.5))}, p95 ${ms(quantile(roundTrips, 0.95))} over ${roundTrips.length} actions (targets 5 ms and 10 ms)`);
console.log(`  of which answer headers to last byte: median ${ms(quantile(headerToBody, 0.5))}, p95 ${ms(quantile(headerToBody, 0.95))}`);
console.log(`preview of the sample job: median ${quantile(previews, 0.5).toFixed(0)} ms (runs: ${previews.join(', ')} ms)`);
