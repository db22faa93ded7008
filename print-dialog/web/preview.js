// The Preview tab: the sheets as the printer will print them.
import { send } from './requests.js';
import { $, page } from './state.js';
import { markTabs } from './tabs.js';

// ---------- preview ----------

export async function runPreview() {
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
