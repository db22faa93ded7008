// The General tab: printer, copies, pages, two-sided, layout and the
// queue's paper and colour options.
import { send } from './requests.js';
import { $ } from './state.js';

// ---------- the general tab ----------

function fillSelect(select, choices, selected) {
  const same = select.options.length === choices.length &&
    choices.every((c, i) => select.options[i].value === String(c.value) && select.options[i].text === c.title);
  if (!same) {
    select.replaceChildren(...choices.map((c) => new Option(c.title, String(c.value))));
  }
  select.value = String(selected);
}

export function renderGeneral(g) {
  fillSelect($('printer'), g.printers.map((p) => ({ value: p.name, title: p.info ? `${p.name} — ${p.info}` : p.name })), g.printer);
  if (document.activeElement !== $('copies')) $('copies').value = g.copies;
  fillSelect($('duplex'), g.duplex.choices, g.duplex.selected);
  fillSelect($('nup'), g.nup.choices.map((n) => ({ value: n, title: String(n) })), g.nup.selected);
  fillSelect($('orientation'), g.orientation.choices, g.orientation.selected);
  $('collate').checked = g.collate;
  if (document.activeElement !== $('page-ranges')) $('page-ranges').value = g.pageRanges;
  renderPPDOptions(g.ppdOptions);
  $('files').textContent = g.files.join(', ');
}

// The queue's own paper and colour options, as its PPD offers them.
function renderPPDOptions(options) {
  const form = $('ppd-options');
  const shown = [...form.querySelectorAll('select')].map((s) => s.dataset.option);
  if (JSON.stringify(shown) !== JSON.stringify(options.map((o) => o.option))) {
    form.replaceChildren(...options.flatMap((o) => {
      const label = document.createElement('label');
      const select = document.createElement('select');
      select.id = `ppd-${o.option}`;
      select.dataset.option = o.option;
      label.htmlFor = select.id;
      label.textContent = o.label;
      select.addEventListener('change', () => send('/api/general', { ppd: { option: o.option, choice: select.value } }));
      return [label, select];
    }));
  }
  for (const o of options) fillSelect($(`ppd-${o.option}`), o.choices, o.selected);
}

$('printer').addEventListener('change', (e) => send('/api/general', { printer: e.target.value }));
$('copies').addEventListener('change', (e) => send('/api/general', { copies: e.target.value }));
$('duplex').addEventListener('change', (e) => send('/api/general', { duplex: e.target.value }));
$('nup').addEventListener('change', (e) => send('/api/general', { nup: Number(e.target.value) }));
$('orientation').addEventListener('change', (e) => send('/api/general', { orientation: e.target.value }));
$('collate').addEventListener('change', (e) => send('/api/general', { collate: e.target.checked }));
$('page-ranges').addEventListener('change', (e) => send('/api/general', { pageRanges: e.target.value.trim() }));
