// Panel tabs and windows, drawn from the control trees the dialog sends
// (see ControlTree.hpp for the nodes); every user action goes back as
// {root, id, verb, ...}.
import { act, pendingEdits, resync } from './requests.js';
import { $, page } from './state.js';

// ---------- control trees ----------

let uid = 0;

function isStaticText(node) {
  return node.kind === 'textfield' && !node.editable;
}

export function renderTree(container, root, tree) {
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
  (kinds[node.kind] || kinds.view).create(root, entry, children);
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

// A check box or radio button inside its own label, which shows its title.
function createTitledInput(entry, type) {
  const label = document.createElement('label');
  const input = document.createElement('input');
  input.type = type;
  input.id = newId();
  entry.text = document.createElement('span');
  label.append(input, ' ', entry.text);
  entry.el = label;
  entry.input = input;
  return input;
}

// Shared by check boxes and radio buttons.
function updateCheckboxRadiobutton(root, entry, { node, input, enabled, closed }) {
  entry.text.textContent = node.title;
  input.checked = node.state === 1;
  input.disabled = !enabled || closed;
}

// Shared by text and secure fields; a text that takes no input is a static text.
function updateTextfieldSecurefield(root, entry, { node, el, input, enabled, closed }) {
  if (el.tagName === 'SPAN' || el.tagName === 'LABEL') {
    el.textContent = node.text;
    return;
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
}

// One object per kind of control: create() makes its elements (entry.el,
// and entry.input when it takes input), update() shows a node of that kind.
// A kind without an entry is drawn as a plain view.
const kinds = {
  view: {
    create(root, entry) {
      entry.el = document.createElement('div');
      entry.el.className = 'view';
      entry.body = entry.el;
    },
  },
  window: {
    create(root, entry) {
      kinds.view.create(root, entry);
    },
  },
  tab: {
    create(root, entry) {
      kinds.view.create(root, entry);
      entry.el.setAttribute('role', 'tabpanel');
    },
    update(root, entry, { node, el }) {
      const parentId = node.parent;
      const parent = page.roots[root].get(parentId);
      if (parent && parent.node.kind === 'tabview') {
        const index = Number(node.id.split('.').pop());
        el.hidden = node.hidden || index !== parent.node.selected;
      }
    },
  },
  box: {
    create(root, entry) {
      entry.el = document.createElement('fieldset');
      entry.el.className = 'box';
      entry.legend = document.createElement('legend');
      entry.el.append(entry.legend);
      entry.body = entry.el;
    },
    update(root, entry, { node, el }) {
      entry.legend.textContent = node.title;
      entry.legend.hidden = !node.title;
      el.classList.toggle('plain', !node.border && !node.title);
    },
  },
  button: {
    create(root, entry) {
      const b = document.createElement('button');
      b.type = 'button';
      b.id = newId();
      b.addEventListener('click', () => act(root, entry.node.id, 'click'));
      entry.el = entry.input = b;
    },
    update(root, entry, { node, el, enabled, closed }) {
      el.textContent = node.title;
      el.disabled = !enabled || closed;
    },
  },
  checkbox: {
    create(root, entry) {
      const box = createTitledInput(entry, 'checkbox');
      // The answer sets the box to what the panel decided.
      box.addEventListener('change', () => act(root, entry.node.id, 'tick', { on: box.checked }));
    },
    update: updateCheckboxRadiobutton,
  },
  radiobutton: {
    create(root, entry) {
      const radio = createTitledInput(entry, 'radio');
      radio.addEventListener('change', () => act(root, entry.node.id, 'click'));
    },
    update: updateCheckboxRadiobutton,
  },
  popup: {
    create(root, entry) {
      const select = document.createElement('select');
      select.id = newId();
      select.addEventListener('change', () => {
        const index = select.selectedIndex;
        select.selectedIndex = entry.node.selected;
        act(root, entry.node.id, 'select', { item: `#${index}` });
      });
      entry.el = entry.input = select;
    },
    update(root, entry, { node, input, enabled, closed }) {
      const same = input.options.length === node.items.length &&
        node.items.every((item, i) => input.options[i].text === item.title);
      if (!same) input.replaceChildren(...node.items.map((item) => new Option(item.title)));
      node.items.forEach((item, i) => { input.options[i].disabled = !item.enabled; });
      input.selectedIndex = node.selected;
      input.disabled = !enabled || closed;
    },
  },
  radio: {
    create(root, entry) {
      const group = document.createElement('fieldset');
      group.className = 'radio';
      group.setAttribute('role', 'radiogroup');
      group.id = newId();
      entry.group = `radio-${++uid}`;
      entry.el = group;
      entry.input = group;
    },
    update(root, entry, { node, input, enabled, closed }) {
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
    },
  },
  textfield: {
    create(root, entry) {
      if (!entry.node.editable) {
        entry.el = document.createElement('span');
        entry.el.className = 'static';
        return;
      }
      createField(root, entry, 'text');
    },
    update: updateTextfieldSecurefield,
  },
  securefield: {
    create(root, entry) {
      createField(root, entry, 'password');
    },
    update: updateTextfieldSecurefield,
  },
  stepper: {
    create(root, entry) {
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
    update(root, entry, { node, enabled, closed }) {
      entry.up.disabled = entry.down.disabled = !enabled || closed;
      entry.up.setAttribute('aria-label', `Increase ${entry.labelText || 'the value'} (${node.value})`);
      entry.down.setAttribute('aria-label', `Decrease ${entry.labelText || 'the value'} (${node.value})`);
    },
  },
  tabview: {
    create(root, entry, children) {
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
    update(root, entry, { node, enabled, closed }) {
      entry.tabs.forEach((b, i) => {
        const item = page.roots[root].get(`${node.id ? node.id + '.' : ''}${i}`);
        b.textContent = item ? item.node.title : `Tab ${i + 1}`;
        const on = i === node.selected;
        b.setAttribute('aria-selected', String(on));
        b.tabIndex = on ? 0 : -1;
        b.disabled = !enabled || closed;
        if (item) { item.el.setAttribute('aria-labelledby', b.id); item.el.hidden = item.node.hidden || !on; }
      });
    },
  },
  table: {
    create(root, entry) {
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
    update(root, entry, { node, input, enabled }) {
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
    },
  },
};

function createField(root, entry, type) {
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
}

export function patch(root, entry) {
  const { node, el } = entry;
  el.hidden = node.hidden;
  const enabled = node.enabled !== false;
  el.classList.toggle('disabled', !enabled);
  const kind = kinds[node.kind];
  if (kind && kind.update)
    kind.update(root, entry, { node, el, input: entry.input, enabled, closed: page.phase !== 'open' });
}

export function echo({ root, id, text }) {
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
