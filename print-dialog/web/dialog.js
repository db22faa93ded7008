// The print dialog's page. It knows no panel: every panel tab is drawn from
// the control tree the server sends (see ControlTree.hpp for the nodes), each
// user action goes to the server as {root, id, verb, ...}, and the answer
// brings back the controls that changed, the open modal window, new alerts,
// the summaries and the job.
'use strict';

const $ = (id) => document.getElementById(id);

// The run's token comes in the address's fragment, which the browser sends
// nowhere; the page keeps it for this tab only (a reload finds it again) and
// takes it out of the address bar. Every request carries it in a header.
const TOKEN = (() => {
  const match = /(?:^#|&)token=([0-9a-f]{64})(?:&|$)/.exec(location.hash);
  if (match) {
    sessionStorage.setItem('orvanta-print-token', match[1]);
    history.replaceState(null, '', location.pathname);
  }
  return sessionStorage.getItem('orvanta-print-token') || '';
})();

const page = {
  tabs: [],          // panel names
  visible: 'general', // general | panel:<n> | summary | preview
  phase: 'open',
  roots: { panel: new Map(), modal: new Map() }, // id -> {node, el, input}
  keys: { panel: null, modal: null },             // the view each root shows
  resyncing: false,
  alerts: [],
  polling: null,
};

// ---------- talking to the server: one request at a time, in order ----------

let queue = Promise.resolve();
let inFlight = 0;
const pendingEdits = new Map(); // "root/id" -> latest text typed

function send(path, body, method = 'POST') {
  const run = async () => {
    if (body && body.verb === 'edit') {
      const key = `${body.root}/${body.id}`;
      if (!pendingEdits.has(key)) return null; // a later keystroke already sent this text
      body.text = pendingEdits.get(key);
      pendingEdits.delete(key);
    }
    const answer = await request(method, path, body);
    applyUpdate(answer);
    if (body && body.root && body.id !== undefined) resyncControl(body.root, body.id);
    if (answer.lost) resync();
    return answer;
  };
  // Tests and assistive tools can tell when the page has caught up.
  document.documentElement.dataset.pending = String(++inFlight);
  const result = queue.then(run, run).finally(() => {
    document.documentElement.dataset.pending = String(--inFlight);
  });
  queue = result.catch(() => {});
  return result;
}

async function request(method, path, body) {
  try {
    const headers = { 'X-Orvanta-Token': TOKEN };
    // A small request goes in a header: a body costs the browser a
    // millisecond or two on its own upload path.
    let text = body ? JSON.stringify(body) : undefined;
    if (text !== undefined && text.length <= 2048) {
      headers['X-Orvanta-Request'] = encodeURIComponent(text);
      text = undefined;
    } else if (text !== undefined) {
      headers['Content-Type'] = 'application/json';
    }
    const res = await fetch(path, {
      method,
      headers,
      body: text,
      cache: 'no-store',
      credentials: 'omit',
    });
    let data = null;
    try { data = await res.json(); } catch { data = {}; }
    if (!res.ok && !data.error) data.error = `The dialog answered ${res.status}.`;
    // The dialog may have gone on without this answer: the page asks again.
    if (res.status >= 500) data.lost = true;
    return data;
  } catch {
    ended();
    return { error: ENDED };
  }
}

function act(root, id, verb, extra = {}) {
  if (page.phase !== 'open') return;
  if (verb === 'edit') {
    pendingEdits.set(`${root}/${id}`, extra.text);
    return send('/api/action', { root, id, verb });
  }
  return send('/api/action', { root, id, verb, ...extra });
}

// The whole dialog again, as the panels have it now.
function resync() {
  if (page.resyncing || page.phase !== 'open') return;
  page.resyncing = true;
  send('/api/state', null, 'GET').finally(() => { page.resyncing = false; });
}

// A control shows what the panel made of the user's action, also when the
// panel ignored it (no node changed, so none came back).
function resyncControl(root, id) {
  const entry = page.roots[root] && page.roots[root].get(id);
  if (entry) patch(root, entry);
}

// ---------- the end of the program ----------

const ENDED = 'The print dialog has ended. You can close this page.';

function ended() {
  if (page.phase === 'ended') return;
  page.phase = 'ended';
  if (page.polling) { clearInterval(page.polling); page.polling = null; }
  $('dialog').classList.add('closed');
  for (const el of document.querySelectorAll('#dialog button, #dialog input, #dialog select')) el.disabled = true;
  for (const id of ['modal', 'alert', 'help']) if ($(id).open) $(id).close();
  const banner = $('ended');
  banner.textContent = ENDED;
  banner.hidden = false;
  banner.focus();
}

// ---------- status line ----------

function status(text, kind = '') {
  const el = $('status');
  el.textContent = text || '';
  el.className = kind;
}

// ---------- applying an update ----------

function applyUpdate(u) {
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

// ---------- tabs ----------

function tabList() {
  return [
    { key: 'general', name: 'General' },
    ...page.tabs.map((name, i) => ({ key: `panel:${i}`, name })),
    { key: 'summary', name: 'Summary' },
    { key: 'preview', name: 'Preview' },
  ];
}

function renderTabs(tabs) {
  const names = tabs.map((t) => t.name);
  if (JSON.stringify(names) === JSON.stringify(page.tabs) && $('tabs').childElementCount) return;
  page.tabs = names;
  const list = $('tabs');
  list.replaceChildren();
  for (const tab of tabList()) {
    const b = document.createElement('button');
    b.type = 'button';
    b.role = 'tab';
    b.setAttribute('role', 'tab');
    b.id = `tab-button-${tab.key.replace(':', '-')}`;
    b.dataset.key = tab.key;
    b.textContent = tab.name;
    b.addEventListener('click', () => selectTab(tab.key));
    list.append(b);
  }
  markTabs();
}

function markTabs() {
  for (const b of $('tabs').children) {
    const on = b.dataset.key === page.visible;
    b.setAttribute('aria-selected', String(on));
    b.tabIndex = on ? 0 : -1;
  }
  const panelTab = page.visible.startsWith('panel:');
  $('tab-general').hidden = page.visible !== 'general';
  $('tab-panel').hidden = !panelTab;
  $('tab-summary').hidden = page.visible !== 'summary';
  $('tab-preview').hidden = page.visible !== 'preview';
  if (panelTab) $('tab-panel').setAttribute('aria-labelledby', `tab-button-${page.visible.replace(':', '-')}`);
  $('help-button').disabled = !panelTab;
}

async function selectTab(key) {
  const wasPanel = page.visible.startsWith('panel:');
  page.visible = key;
  markTabs();
  if (key.startsWith('panel:')) await send('/api/show', { tab: Number(key.slice(6)) });
  else if (wasPanel) await send('/api/show', { tab: -1 });
  if (key === 'preview' && !$('sheets').childElementCount) runPreview();
}

$('tabs').addEventListener('keydown', (e) => {
  const tabs = [...$('tabs').children];
  const at = tabs.indexOf(document.activeElement);
  if (at < 0) return;
  let to = null;
  if (e.key === 'ArrowRight') to = (at + 1) % tabs.length;
  if (e.key === 'ArrowLeft') to = (at - 1 + tabs.length) % tabs.length;
  if (e.key === 'Home') to = 0;
  if (e.key === 'End') to = tabs.length - 1;
  if (to === null) return;
  e.preventDefault();
  tabs[to].focus();
  selectTab(tabs[to].dataset.key);
});

// ---------- the general tab ----------

function fillSelect(select, choices, selected) {
  const same = select.options.length === choices.length &&
    choices.every((c, i) => select.options[i].value === String(c.value) && select.options[i].text === c.title);
  if (!same) {
    select.replaceChildren(...choices.map((c) => new Option(c.title, String(c.value))));
  }
  select.value = String(selected);
}

function renderGeneral(g) {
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

// ---------- control trees ----------

let uid = 0;
const INPUT_KINDS = new Set(['popup', 'textfield', 'securefield', 'stepper', 'radio', 'table']);

function isStaticText(node) {
  return node.kind === 'textfield' && !node.editable;
}

function renderTree(container, root, tree) {
  const map = page.roots[root];
  if (!tree.full && tree.key !== page.keys[root]) {
    // A change of a view this page does not show: never patched in.
    resync();
    return;
  }
  if (tree.full) {
    page.keys[root] = tree.key;
    const focused = document.activeElement && document.activeElement.dataset.ctl;
    map.clear();
    const byParent = new Map();
    for (const node of tree.nodes) {
      if (node.id === '') continue;
      if (!byParent.has(node.parent)) byParent.set(node.parent, []);
      byParent.get(node.parent).push(node);
    }
    const rootNode = tree.nodes.find((n) => n.id === '');
    container.replaceChildren(build(root, rootNode, byParent, map).el);
    if (focused) {
      const again = container.querySelector(`[data-ctl="${CSS.escape(focused)}"]`);
      if (again) again.focus();
    }
    return;
  }
  for (const node of tree.nodes) {
    const entry = map.get(node.id);
    if (!entry) continue;
    entry.node = node;
    patch(root, entry);
  }
}

// Controls that do not show their own title: the layout's title becomes a
// visible label beside them, which is also their accessible name.
const LABELLED_KINDS = new Set(['popup', 'textfield', 'securefield', 'radio', 'table', 'stepper']);

function build(root, node, byParent, map) {
  const children = byParent.get(node.id) || [];
  const entry = { node, el: null, input: null, body: null };
  const make = builders[node.kind] || builders.view;
  make(root, entry, children);
  if (LABELLED_KINDS.has(node.kind) && !isStaticText(node) && node.title) labelWith(entry, node.title);
  entry.el.dataset.id = node.id;
  entry.el.classList.add('ctl', `kind-${node.kind}`);
  if (entry.input) entry.input.dataset.ctl = `${root}/${node.id}`;
  map.set(node.id, entry);
  if (entry.body) {
    const built = children.map((child) => ({ child, entry: build(root, child, byParent, map) }));
    for (const { entry: e } of built) entry.body.append(e.el);
    bindLabels(entry, built);
    // A field with its stepper reads as one line.
    if (node.kind === 'box' && built.some(({ child }) => child.kind === 'stepper')) entry.el.classList.add('row');
    for (const { child, entry: e } of built) if (child.kind === 'stepper') patch(root, e);
    if (node.kind === 'window') placeWindowButtons(entry, built);
  }
  patch(root, entry);
  return entry;
}

// Puts a visible label before the control; the control's element becomes
// the pair, so that hiding it hides its label too.
function labelWith(entry, text) {
  const wrap = document.createElement('div');
  wrap.className = 'field';
  const input = entry.input;
  const label = document.createElement(input && (input.tagName === 'INPUT' || input.tagName === 'SELECT') ? 'label' : 'span');
  label.className = 'field-label';
  label.id = `ctl-label-${++uid}`;
  label.textContent = text;
  if (label.tagName === 'LABEL') label.htmlFor = input.id;
  else if (input) input.setAttribute('aria-labelledby', label.id);
  wrap.append(label, entry.el);
  entry.el = wrap;
  entry.labelText = text;
}

// The name of an untitled control, from what stands before it in the layout:
// a static text; a check box or radio choice ending in a colon ("Access
// code:", "Custom job name:"), which switches the field on; or, for the first
// control of a titled box, the box's title ("Angle:").
function bindLabels(parent, built) {
  built.forEach(({ child, entry }, i) => {
    if (!LABELLED_KINDS.has(child.kind) || isStaticText(child) || entry.labelText || !entry.input) return;
    const before = i > 0 ? built[i - 1] : null;
    const target = entry.input;
    if (before && isStaticText(before.child) && !before.child.hidden && before.child.text) {
      if (!before.entry.el.id) before.entry.el.id = `ctl-label-${++uid}`;
      target.setAttribute('aria-labelledby', before.entry.el.id);
      entry.labelText = before.child.text;
    } else if (before && before.child.kind === 'checkbox' && /:\s*$/.test(before.child.title)) {
      if (!before.entry.text.id) before.entry.text.id = `ctl-label-${++uid}`;
      target.setAttribute('aria-labelledby', before.entry.text.id);
      entry.labelText = before.child.title;
    } else if (before && before.child.kind === 'radio' && before.child.cells.length &&
               /:\s*$/.test(before.child.cells[before.child.cells.length - 1].title)) {
      entry.labelText = before.child.cells[before.child.cells.length - 1].title;
      target.setAttribute('aria-label', entry.labelText);
    } else if (i === 0 && parent.node.kind === 'box' && parent.node.title) {
      if (!parent.legend.id) parent.legend.id = `ctl-label-${++uid}`;
      target.setAttribute('aria-labelledby', parent.legend.id);
      entry.labelText = parent.node.title;
    }
    // A stepper beside a labelled field steps that field's value.
    const after = built[i + 1];
    if (entry.labelText && after && after.child.kind === 'stepper' && !after.entry.labelText)
      after.entry.labelText = entry.labelText;
  });
}

// A window's OK and Cancel buttons sit in one row at its foot, Cancel first,
// OK last and default, as desktop dialogs have them.
function placeWindowButtons(win, built) {
  const find = (re) => built.find(({ child }) => child.kind === 'button' && re.test(child.title.trim()));
  const ok = find(/^OK$/i);
  const cancel = find(/^Cancel$/i);
  if (!ok && !cancel) return;
  const row = document.createElement('div');
  row.className = 'window-buttons';
  if (cancel) row.append(cancel.entry.el);
  if (ok) { ok.entry.el.classList.add('default'); row.append(ok.entry.el); }
  win.body.append(row);
}

function newId() { return `ctl-${++uid}`; }

const builders = {
  view(root, entry) {
    entry.el = document.createElement('div');
    entry.el.className = 'view';
    entry.body = entry.el;
  },
  window(root, entry) { builders.view(root, entry); },
  tab(root, entry) {
    builders.view(root, entry);
    entry.el.setAttribute('role', 'tabpanel');
  },
  box(root, entry) {
    entry.el = document.createElement('fieldset');
    entry.el.className = 'box';
    entry.legend = document.createElement('legend');
    entry.el.append(entry.legend);
    entry.body = entry.el;
  },
  button(root, entry) {
    const b = document.createElement('button');
    b.type = 'button';
    b.id = newId();
    b.addEventListener('click', () => act(root, entry.node.id, 'click'));
    entry.el = entry.input = b;
  },
  checkbox(root, entry) {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.id = newId();
    entry.text = document.createElement('span');
    label.append(box, ' ', entry.text);
    box.addEventListener('change', () => {
      // The answer sets the box to what the panel decided.
      act(root, entry.node.id, 'tick', { on: box.checked });
    });
    entry.el = label;
    entry.input = box;
  },
  radiobutton(root, entry) {
    const label = document.createElement('label');
    const radio = document.createElement('input');
    radio.type = 'radio';
    radio.id = newId();
    entry.text = document.createElement('span');
    label.append(radio, ' ', entry.text);
    radio.addEventListener('change', () => act(root, entry.node.id, 'click'));
    entry.el = label;
    entry.input = radio;
  },
  popup(root, entry) {
    const select = document.createElement('select');
    select.id = newId();
    select.addEventListener('change', () => {
      const index = select.selectedIndex;
      select.selectedIndex = entry.node.selected;
      act(root, entry.node.id, 'select', { item: `#${index}` });
    });
    entry.el = entry.input = select;
  },
  radio(root, entry) {
    const group = document.createElement('fieldset');
    group.className = 'radio';
    group.setAttribute('role', 'radiogroup');
    group.id = newId();
    entry.group = `radio-${++uid}`;
    entry.el = group;
    entry.input = group;
  },
  textfield(root, entry) {
    if (!entry.node.editable) {
      entry.el = document.createElement('span');
      entry.el.className = 'static';
      return;
    }
    builders.field(root, entry, 'text');
  },
  securefield(root, entry) { builders.field(root, entry, 'password'); },
  field(root, entry, type) {
    const input = document.createElement('input');
    input.type = type;
    input.id = newId();
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.addEventListener('focus', () => {
      if (input.dataset.masked) { input.value = ''; delete input.dataset.masked; }
    });
    input.addEventListener('input', () => act(root, entry.node.id, 'edit', { text: input.value }));
    input.addEventListener('change', () => act(root, entry.node.id, 'commit'));
    input.addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); act(root, entry.node.id, 'commit'); } });
    input.addEventListener('blur', () => { if (entry.node.kind === 'securefield') patch(root, entry); });
    entry.el = entry.input = input;
  },
  stepper(root, entry) {
    const group = document.createElement('span');
    group.className = 'stepper';
    group.setAttribute('role', 'group');
    const up = document.createElement('button');
    const down = document.createElement('button');
    up.type = down.type = 'button';
    up.textContent = '▲';
    down.textContent = '▼';
    up.addEventListener('click', () => act(root, entry.node.id, 'step', { direction: 'up' }));
    down.addEventListener('click', () => act(root, entry.node.id, 'step', { direction: 'down' }));
    up.id = newId();
    group.append(up, down);
    entry.up = up;
    entry.down = down;
    entry.el = group;
    entry.input = up;
  },
  tabview(root, entry, children) {
    const wrap = document.createElement('div');
    wrap.className = 'tabview';
    const list = document.createElement('div');
    list.setAttribute('role', 'tablist');
    entry.tabs = children.map((child, i) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.setAttribute('role', 'tab');
      b.id = newId();
      b.addEventListener('click', () => act(root, entry.node.id, 'select', { item: `#${i}` }));
      b.addEventListener('keydown', (e) => {
        const n = children.length;
        const to = e.key === 'ArrowRight' ? (i + 1) % n : e.key === 'ArrowLeft' ? (i - 1 + n) % n : null;
        if (to === null) return;
        e.preventDefault();
        entry.tabs[to].focus();
        act(root, entry.node.id, 'select', { item: `#${to}` });
      });
      list.append(b);
      return b;
    });
    const body = document.createElement('div');
    wrap.append(list, body);
    entry.el = wrap;
    entry.body = body;
    entry.input = entry.tabs[0] || null;
  },
  table(root, entry) {
    const table = document.createElement('table');
    table.className = 'grid';
    table.tabIndex = 0;
    table.id = newId();
    table.setAttribute('role', 'grid');
    entry.head = table.createTHead().insertRow();
    entry.rows = table.createTBody();
    const rowOf = (e) => { const tr = e.target.closest('tbody tr'); return tr ? Number(tr.dataset.row) : null; };
    table.addEventListener('click', (e) => {
      const r = rowOf(e);
      if (r !== null) act(root, entry.node.id, 'select', { item: `#${r}` });
    });
    table.addEventListener('dblclick', (e) => {
      const r = rowOf(e);
      if (r !== null) act(root, entry.node.id, 'doubleclick', { row: `#${r}` });
    });
    table.addEventListener('keydown', (e) => {
      const selected = entry.node.selectedRows[0];
      if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
        e.preventDefault();
        if (selected === undefined && entry.node.rows.length)
          act(root, entry.node.id, 'select', { item: e.key === 'ArrowDown' ? '#0' : `#${entry.node.rows.length - 1}` });
        else
          act(root, entry.node.id, 'key', { direction: e.key === 'ArrowUp' ? 'up' : 'down' });
      } else if (e.key === 'Enter' && selected !== undefined) {
        e.preventDefault();
        act(root, entry.node.id, 'doubleclick', { row: `#${selected}` });
      } else if ((e.key === 'ContextMenu' || (e.key === 'F10' && e.shiftKey)) && entry.node.menu.length) {
        e.preventDefault();
        const tr = selected !== undefined ? entry.rows.rows[selected] : table;
        const box = (tr || table).getBoundingClientRect();
        openContextMenu(root, entry, selected === undefined ? 'none' : `#${selected}`, box.left + 20, box.bottom);
      }
    });
    table.addEventListener('contextmenu', (e) => {
      if (!entry.node.menu.length) return;
      e.preventDefault();
      const r = rowOf(e);
      openContextMenu(root, entry, r === null ? 'none' : `#${r}`, e.clientX, e.clientY);
    });
    entry.el = entry.input = table;
  },
};

function patch(root, entry) {
  const { node, el } = entry;
  el.hidden = node.hidden;
  const enabled = node.enabled !== false;
  el.classList.toggle('disabled', !enabled);
  const input = entry.input;
  const closed = page.phase !== 'open';
  switch (node.kind) {
    case 'box':
      entry.legend.textContent = node.title;
      entry.legend.hidden = !node.title;
      el.classList.toggle('plain', !node.border && !node.title);
      break;
    case 'button':
      el.textContent = node.title;
      el.disabled = !enabled || closed;
      break;
    case 'checkbox':
    case 'radiobutton':
      entry.text.textContent = node.title;
      input.checked = node.state === 1;
      input.disabled = !enabled || closed;
      break;
    case 'popup': {
      const same = input.options.length === node.items.length &&
        node.items.every((item, i) => input.options[i].text === item.title);
      if (!same) input.replaceChildren(...node.items.map((item) => new Option(item.title)));
      node.items.forEach((item, i) => { input.options[i].disabled = !item.enabled; });
      input.selectedIndex = node.selected;
      input.disabled = !enabled || closed;
      break;
    }
    case 'radio': {
      input.style.gridTemplateColumns = `repeat(${node.columns}, max-content)`;
      input.disabled = !enabled || closed;
      input.replaceChildren(...node.cells.map((cell, i) => {
        const r = Math.floor(i / node.columns);
        const c = i % node.columns;
        const label = document.createElement('label');
        const radio = document.createElement('input');
        radio.type = 'radio';
        radio.name = entry.group;
        radio.checked = !!node.selected && node.selected[0] === r && node.selected[1] === c;
        radio.disabled = !cell.enabled;
        radio.addEventListener('change', () => act(root, node.id, 'select', { item: `#${r},${c}` }));
        label.append(radio, ' ', cell.title);
        return label;
      }));
      break;
    }
    case 'textfield':
    case 'securefield':
      if (el.tagName === 'SPAN' || el.tagName === 'LABEL') {
        el.textContent = node.text;
        break;
      }
      if (document.activeElement !== input) {
        if (node.kind === 'securefield') {
          input.value = '•'.repeat(node.length);
          if (node.length) input.dataset.masked = '1';
        } else {
          input.value = node.text;
        }
      }
      input.disabled = !enabled || closed;
      input.readOnly = !node.editable;
      break;
    case 'stepper':
      entry.up.disabled = entry.down.disabled = !enabled || closed;
      entry.up.setAttribute('aria-label', `Increase ${entry.labelText || 'the value'} (${node.value})`);
      entry.down.setAttribute('aria-label', `Decrease ${entry.labelText || 'the value'} (${node.value})`);
      break;
    case 'tabview':
      entry.tabs.forEach((b, i) => {
        const item = page.roots[root].get(`${node.id ? node.id + '.' : ''}${i}`);
        b.textContent = item ? item.node.title : `Tab ${i + 1}`;
        const on = i === node.selected;
        b.setAttribute('aria-selected', String(on));
        b.tabIndex = on ? 0 : -1;
        b.disabled = !enabled || closed;
        if (item) { item.el.setAttribute('aria-labelledby', b.id); item.el.hidden = item.node.hidden || !on; }
      });
      break;
    case 'tab': {
      const parentId = node.parent;
      const parent = page.roots[root].get(parentId);
      if (parent && parent.node.kind === 'tabview') {
        const index = Number(node.id.split('.').pop());
        el.hidden = node.hidden || index !== parent.node.selected;
      }
      break;
    }
    case 'table': {
      entry.head.replaceChildren(...node.columns.map((col) => {
        const th = document.createElement('th');
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = col.title;
        b.addEventListener('click', () => act(root, node.id, 'header', { column: col.id }));
        if (col.indicator) th.setAttribute('aria-sort', /Descending/.test(col.indicator) ? 'descending' : 'ascending');
        th.append(b);
        return th;
      }));
      entry.rows.replaceChildren(...node.rows.map((cells, r) => {
        const tr = document.createElement('tr');
        tr.dataset.row = r;
        tr.setAttribute('aria-selected', String(node.selectedRows.includes(r)));
        for (const text of cells) tr.insertCell().textContent = text;
        return tr;
      }));
      input.setAttribute('aria-disabled', String(!enabled));
      break;
    }
    default:
      break;
  }
}

function echo({ root, id, text }) {
  const entry = page.roots[root] && page.roots[root].get(id);
  if (!entry || !entry.input || entry.input.tagName !== 'INPUT') return;
  const key = `${root}/${id}`;
  if (pendingEdits.has(key)) return; // the user is ahead of this answer
  if (entry.input.value !== text) entry.input.value = text;
}

// ---------- a table's context menu ----------

function openContextMenu(root, entry, row, x, y) {
  const menu = $('context-menu');
  const close = () => { menu.hidden = true; menu.replaceChildren(); entry.input.focus(); };
  menu.replaceChildren(...entry.node.menu.map((item, i) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.setAttribute('role', 'menuitem');
    b.textContent = item.title;
    b.disabled = !item.enabled;
    b.addEventListener('click', () => { close(); act(root, entry.node.id, 'menu', { row, item: `#${i}` }); });
    return b;
  }));
  menu.style.left = `${x}px`;
  menu.style.top = `${y}px`;
  menu.hidden = false;
  menu.onkeydown = (e) => {
    const items = [...menu.querySelectorAll('button:not(:disabled)')];
    const at = items.indexOf(document.activeElement);
    if (e.key === 'Escape') { e.preventDefault(); close(); }
    if (e.key === 'ArrowDown') { e.preventDefault(); items[(at + 1) % items.length].focus(); }
    if (e.key === 'ArrowUp') { e.preventDefault(); items[(at - 1 + items.length) % items.length].focus(); }
  };
  const first = menu.querySelector('button:not(:disabled)');
  if (first) first.focus();
  setTimeout(() => document.addEventListener('click', (e) => { if (!menu.contains(e.target)) close(); }, { once: true }));
}

// ---------- modal windows, alerts, help ----------

function renderModal(modal) {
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

function nextAlert() {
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

function openHelp(help) {
  $('help-title').textContent = `${help.title} Help`;
  $('help-frame').src = help.url;
  $('help').showModal();
  $('help-close').focus();
}
$('help-close').addEventListener('click', () => $('help').close());
$('help-button').addEventListener('click', () => {
  if (page.visible.startsWith('panel:')) send('/api/help', { panel: Number(page.visible.slice(6)) });
});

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

// ---------- preview ----------

async function runPreview() {
  $('preview-status').textContent = 'Preparing the preview…';
  $('sheets').replaceChildren();
  const u = await send('/api/preview', {});
  if (!u) return;
  if (u.verdict === 'refused' || u.error) {
    $('preview-status').textContent = u.error || 'No preview: a panel refused its settings.';
    return;
  }
  const sheets = u.preview || [];
  // Sides as the printer prints them; two of them make a sheet when two-sided.
  const duplex = $('duplex').value;
  const twoSided = duplex && !/^(None|one-sided)$/.test(duplex);
  const sheetCount = twoSided ? Math.ceil(sheets.length / 2) : sheets.length;
  const plural = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;
  $('preview-status').textContent = twoSided
    ? `${plural(sheets.length, 'side')} on ${plural(sheetCount, 'sheet')}, as the printer will print them.`
    : `${plural(sheetCount, 'sheet')}, as the printer will print them.`;
  $('sheets').replaceChildren(...sheets.map((sheet, i) => {
    const li = document.createElement('li');
    li.dataset.mark = sheet.mark;
    const img = document.createElement('img');
    img.src = sheet.url;
    img.alt = `Sheet ${i + 1}: ${sheet.label}`;
    const caption = document.createElement('span');
    caption.className = 'mark';
    caption.textContent = `${i + 1}. ${sheet.label}`;
    li.append(img, caption);
    return li;
  }));
}
$('zoom').addEventListener('input', (e) => {
  $('sheets').style.setProperty('--sheet-width', `${e.target.value}rem`);
});
$('preview-button').addEventListener('click', () => {
  page.visible = 'preview';
  markTabs();
  runPreview();
});

// ---------- print, cancel, the job ----------

$('print-button').addEventListener('click', async () => {
  const active = document.activeElement;
  if (active && active.blur) active.blur(); // ends the edit in progress
  status('Printing…');
  const u = await send('/api/print', {});
  if (u && u.verdict === 'accepted') status('');
});

$('cancel-button').addEventListener('click', () => send('/api/cancel', {}));

function showJob(text) {
  const el = $('job');
  el.hidden = false;
  el.textContent = text;
}

function followJob(job) {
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
