// Talking to the dialog: one request at a time, in order, and what the page
// does when the program has ended.
import { patch } from './controls.js';
import { $, TOKEN, page } from './state.js';
import { applyUpdate } from './update.js';

// ---------- talking to the server: one request at a time, in order ----------

let queue = Promise.resolve();
let inFlight = 0;
export const pendingEdits = new Map(); // "root/id" -> latest text typed

export function send(path, body, method = 'POST') {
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

export async function request(method, path, body) {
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

export function act(root, id, verb, extra = {}) {
  if (page.phase !== 'open') return;
  if (verb === 'edit') {
    pendingEdits.set(`${root}/${id}`, extra.text);
    return send('/api/action', { root, id, verb });
  }
  return send('/api/action', { root, id, verb, ...extra });
}

// The whole dialog again, as the panels have it now.
export function resync() {
  if (page.resyncing || page.phase !== 'open') return;
  page.resyncing = true;
  send('/api/state?again=1', null, 'GET').finally(() => { page.resyncing = false; });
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
