// What every part of the page shares: the element lookup, the run's token
// and the page's own state.

export const $ = (id) => document.getElementById(id);

// The run's token comes in the address's fragment, which the browser sends
// nowhere; the page keeps it for this tab only (a reload finds it again) and
// takes it out of the address bar. Every request carries it in a header.
export const TOKEN = (() => {
  const match = /(?:^#|&)token=([0-9a-f]{64})(?:&|$)/.exec(location.hash);
  if (match) {
    sessionStorage.setItem('orvanta-print-token', match[1]);
    history.replaceState(null, '', location.pathname);
  }
  return sessionStorage.getItem('orvanta-print-token') || '';
})();

export const page = {
  tabs: [],          // panel names
  visible: 'general', // general | panel:<n> | summary | preview
  phase: 'open',
  roots: { panel: new Map(), modal: new Map() }, // id -> {node, el, input}
  keys: { panel: null, modal: null },             // the view each root shows
  resyncing: false,
  alerts: [],
  polling: null,
};
