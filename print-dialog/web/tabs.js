// The dialog's tabs: General, one per panel, Summary and Preview.
import { runPreview } from './preview.js';
import { send } from './requests.js';
import { $, page } from './state.js';

// ---------- tabs ----------

function tabList() {
  return [
    { key: 'general', name: 'General' },
    ...page.tabs.map((name, i) => ({ key: `panel:${i}`, name })),
    { key: 'summary', name: 'Summary' },
    { key: 'preview', name: 'Preview' },
  ];
}

export function renderTabs(tabs) {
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

export function markTabs() {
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
