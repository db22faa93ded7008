// A panel's modal windows, the alerts and the help window.
import { renderTree } from './controls.js';
import { act, send } from './requests.js';
import { $, page } from './state.js';

// ---------- modal windows, alerts, help ----------

export function renderModal(modal) {
  const dialog = $('modal');
  if (!modal) {
    if (dialog.open) dialog.close();
    page.keys.modal = null;
    page.roots.modal.clear();
    $('modal-body').replaceChildren();
    return;
  }
  $('modal-title').textContent = modal.title;
  renderTree($('modal-body'), 'modal', modal.tree);
  if (!dialog.open) {
    dialog.showModal();
    const first = dialog.querySelector('input:not(:disabled), select:not(:disabled), table, button:not(:disabled)');
    if (first) first.focus();
  }
  nextAlert(); // an alert goes above the window
}

// A panel's window closes only through its own buttons: Escape presses its Cancel.
$('modal').addEventListener('cancel', (e) => {
  e.preventDefault();
  for (const [id, entry] of page.roots.modal)
    if (entry.node.kind === 'button' && /^cancel$/i.test(entry.node.title.trim())) return act('modal', id, 'click');
});

export function nextAlert() {
  const dialog = $('alert');
  if (dialog.open || !page.alerts.length) return;
  const alert = page.alerts.shift();
  $('alert-title').textContent = alert.title;
  $('alert-message').textContent = alert.message;
  $('alert-button').textContent = alert.button || 'OK';
  dialog.dataset.kind = alert.informational ? 'info' : 'warning';
  dialog.showModal();
  $('alert-button').focus();
}
$('alert-button').addEventListener('click', () => $('alert').close());
$('alert').addEventListener('close', () => setTimeout(nextAlert));

export function openHelp(help) {
  $('help-title').textContent = `${help.title} Help`;
  $('help-frame').src = help.url;
  $('help').showModal();
  $('help-close').focus();
}
$('help-close').addEventListener('click', () => $('help').close());
$('help-button').addEventListener('click', () => {
  if (page.visible.startsWith('panel:')) send('/api/help', { panel: Number(page.visible.slice(6)) });
});
