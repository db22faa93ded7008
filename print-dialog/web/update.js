// Applies the dialog's answer to the page: tabs, general settings, the
// panel's tree, the window, alerts, help, the summary and the phase.
import { echo, renderTree } from './controls.js';
import { renderGeneral } from './general.js';
import { followJob, showJob } from './main.js';
import { $, page } from './state.js';
import { renderTabs } from './tabs.js';
import { nextAlert, openHelp, renderModal } from './windows.js';

// ---------- status line ----------

export function status(text, kind = '') {
  const el = $('status');
  el.textContent = text || '';
  el.className = kind;
}

// ---------- applying an update ----------

export function applyUpdate(u) {
  if (!u) return;
  status(u.error || u.warning || '', u.error ? 'error' : '');
  if (u.tabs) renderTabs(u.tabs);
  if (u.general) renderGeneral(u.general);
  if ('view' in u) {
    if (u.view) renderTree($('tab-panel'), 'panel', u.view);
    else {
      page.roots.panel.clear();
      page.keys.panel = null;
      $('tab-panel').replaceChildren();
    }
  }
  if ('modal' in u) renderModal(u.modal);
  if (u.echo) echo(u.echo);
  if (u.summary) renderSummary(u.summary);
  if (u.alerts && u.alerts.length) { page.alerts.push(...u.alerts); nextAlert(); }
  if (u.help) openHelp(u.help);
  if (u.phase && page.phase !== 'ended') setPhase(u.phase, u.job);
  if (u.verdict === 'refused')
    status(u.refusedFor === 'preview' ? 'No preview: a panel refused its settings.' : 'Not printed: a panel refused its settings.', 'error');
}

function setPhase(phase, job) {
  const was = page.phase;
  page.phase = phase;
  const closed = phase !== 'open';
  for (const id of ['print-button', 'cancel-button', 'preview-button'])
    $(id).disabled = closed;
  $('dialog').classList.toggle('closed', closed);
  for (const el of document.querySelectorAll('#tab-general select, #tab-general input, #tab-panel input, #tab-panel select, #tab-panel button'))
    if (closed) el.disabled = true;
  if (phase === 'printed' && job && was !== 'printed') followJob(job);
  if (phase === 'cancelled') {
    showJob('Cancelled. You can close this page.');
  }
}

// ---------- summary ----------

function renderSummary(summary) {
  $('summary').replaceChildren(...summary.flatMap((panel) => {
    const head = document.createElement('h2');
    head.className = 'panel';
    head.textContent = panel.panel;
    const list = document.createElement('dl');
    for (const [title, text] of panel.items) {
      const dt = document.createElement('dt');
      const dd = document.createElement('dd');
      dt.textContent = title;
      dd.textContent = text;
      list.append(dt, dd);
    }
    return [head, list];
  }));
}
