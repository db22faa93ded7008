// Debian's Chromium through Playwright, as every browser test here starts
// it: headless, no sandbox, a fresh profile, nothing fetched in the
// background. Answers the browser, or null after saying why on stderr when
// none can start here (the scripts then exit 77, which the tests skip on).
import { chromium } from 'playwright-core';
import { existsSync } from 'node:fs';

export const CHROMIUM = '/usr/bin/chromium';

export async function launchChromium() {
  if (!existsSync(CHROMIUM)) {
    console.error(`SKIP: no browser at ${CHROMIUM}`);
    return null;
  }
  try {
    return await chromium.launch({
      executablePath: CHROMIUM,
      args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync'],
      timeout: 60000,
    });
  } catch (e) {
    console.error(`SKIP: Chromium could not start: ${e.message.split('\n')[0]}`);
    return null;
  }
}
