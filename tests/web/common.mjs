// What the browser tests share: where the built site and their output are, the browser
// (Debian's Chromium through playwright-core), the emulated phone, and waiting. Not a test
// file itself (node --test runs only *.test.mjs).
// Environment: WINERY_WEB_SITE (default build/web/site), WINERY_WEB_OUT (screenshots and
// figures, default build/web/test-out), CHROMIUM (default /usr/bin/chromium).
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'web/package.json'));
export const { chromium } = require('playwright-core');

export const SITE = path.resolve(root, process.env.WINERY_WEB_SITE || 'build/web/site');
export const OUT = path.resolve(root, process.env.WINERY_WEB_OUT || 'build/web/test-out');
export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// 390×844 CSS pixels, device pixel ratio 3, touch, mobile.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export const wait = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `check` every 100 ms until it gives something true, which it returns; throws after
// `timeout` ms, naming `what`.
export async function waitUntil(what, check, timeout = 20_000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await wait(100);
  }
}
