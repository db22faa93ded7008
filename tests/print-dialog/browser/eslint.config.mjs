// eslint for the dialog's page modules and the browser tests, run by
// scripts/test from the project root:
//   tests/print-dialog/browser/node_modules/.bin/eslint -c tests/print-dialog/browser/eslint.config.mjs
import js from './node_modules/@eslint/js/src/index.js';

const browser = Object.fromEntries(['window', 'document', 'location', 'history', 'sessionStorage',
  'fetch', 'navigator', 'performance', 'CSS', 'Option', 'URL', 'setTimeout', 'setInterval',
  'clearInterval', 'encodeURIComponent', 'console'].map((name) => [name, 'readonly']));
const node = Object.fromEntries(['process', 'console', 'setTimeout', 'URL'].map((name) => [name, 'readonly']));

export default [
  js.configs.recommended,
  {
    files: ['print-dialog/web/*.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: browser },
  },
  {
    files: ['tests/print-dialog/browser/*.mjs', 'bench/*.mjs'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: { ...node, ...browser } },
  },
];
