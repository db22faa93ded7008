// The print dialog's page. It knows no panel: the panels' tabs are drawn
// from the trees the dialog sends. This module starts the page; the
// others each hold one part of it.
import { request, send } from './requests.js';
import { $, TOKEN, page } from './state.js';
import { markTabs } from './tabs.js';
import { applyUpdate, status } from './update.js';

// ---------- print, cancel, the job ----------

$('print-button').addEventListener('click', async () => {
  const active = document.activeElement;
  if (active && active.blur) active.blur(); // ends the edit in progress
  status('Printing…');
  const u = await send('/api/print', {});
  if (u && u.verdict === 'accepted') status('');
});

$('cancel-button').addEventListener('click', () => send('/api/cancel', {}));

export function showJob(text) {
  const el = $('job');
  el.hidden = false;
  el.textContent = text;
}

export function followJob(job) {
  showJob(`Job ${job.queue}-${job.id}: sent`);
  const poll = async () => {
    const answer = await request('GET', '/api/job');
    if (!answer.job) {
      if (answer.error) showJob(answer.error);
      return;
    }
    const j = answer.job;
    const text = `Job ${j.queue}-${j.id}: ${j.state}${j.message ? ` — ${j.message}` : ''}`;
    showJob(text);
    $('job').dataset.state = j.state;
    if (j.finished || j.state === 'held') {
      clearInterval(page.polling);
      page.polling = null;
    }
  };
  page.polling = setInterval(poll, 400);
  poll();
}

// ---------- life of the page ----------

// The program ends when the page goes away; a reload asks again in time.
window.addEventListener('pagehide', () => {
  fetch('/api/closing', { method: 'POST', keepalive: true, credentials: 'omit',
    headers: { 'X-Orvanta-Token': TOKEN, 'Content-Type': 'application/json' }, body: '{}' });
});
// Asks now and then whether the program still runs (this is not a user
// action: it does not keep an idle dialog alive).
setInterval(() => { if (!page.polling && page.phase !== 'ended') request('GET', '/api/job'); }, 3000);

(async () => {
  const u = await request('GET', '/api/state');
  applyUpdate(u);
  markTabs();
  $('dialog').setAttribute('aria-busy', 'false');
  document.documentElement.dataset.ready = '1';
  $('print-button').focus();
})();
