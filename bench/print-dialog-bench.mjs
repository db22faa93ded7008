// Speed of orvanta-print in Chromium, on the shipped PPD (run by bench/print-dialog):
// from the program's start to the first paint of the dialog, and the round
// trip of a control action (page → host → changed controls back).
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(path.join(here, '../tests/print-dialog/browser/node_modules/playwright-core/index.mjs'));
const [program, job] = process.argv.slice(2);
const RUNS = 5;
const ACTIONS = 40;

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'] });
const firstPaints = [];
const roundTrips = [];
for (let run = 0; run < RUNS; ++run) {
  const started = Date.now();
  const child = spawn(program, ['--no-browser', '--printer', 'pell', job], { stdio: ['ignore', 'pipe', 'ignore'] });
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
  const box = page.getByLabel('Print a watermark');
  await box.waitFor();
  for (let i = 0; i < ACTIONS; ++i) {
    const t = await page.evaluate(async () => {
      const t0 = performance.now();
      const res = await fetch('/api/action', { method: 'POST', headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ root: 'panel', id: '0', verb: 'click' }) });
      await res.json();
      return performance.now() - t0;
    });
    roundTrips.push(t);
  }
  await page.evaluate(() => fetch('/api/cancel', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}' }));
  await page.close();
  await new Promise((r) => child.on('exit', r));
}
await browser.close();
console.log(`first paint after start: median ${median(firstPaints).toFixed(0)} ms (runs: ${firstPaints.map((x) => x.toFixed(0)).join(', ')} ms; target 1000 ms)`);
console.log(`control action round trip: median ${median(roundTrips).toFixed(1)} ms over ${roundTrips.length} actions (target 50 ms)`);
