// A new vintage in the browser build on an emulated phone (390×844, pixel ratio 3, touch): a
// returning player's estate plays until the HUD offers the new vintage (the page's clock is
// Playwright's, moved on with the game so that the vines ripen), a touch opens the window, a
// finger held on the confirm starts the next vintage, and a reload finds it in the save.
//
//   node --test tests/web/      (after scripts/web --build-only)
// Environment as browser.test.mjs: WINERY_WEB_SITE, WINERY_WEB_OUT, CHROMIUM.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serveSite } from './server.mjs';
import { CHROMIUM, OUT, PHONE, SITE, chromium, wait } from './common.mjs';

const DPR = PHONE.deviceScaleFactor;
const HUD_BUTTON = 'Win_BattleWindow/Root/Vintage/btnNewVintage';
const HOLD_BUTTON = 'Win_VintageWindow/Root/bg/Btn_Hold';

let server;
let profile;
let context;
let page;

const cmd = (c) => page.evaluate((c) => window.winery.command(c), c);
const state = () => cmd({ cmd: 'state' });

async function open() {
  await page.goto(server.url);
  await page.evaluate(() => window.winery.loaded);
}
// The page point at the centre of a shown widget (the game's points are pixels from the
// bottom-left, y up).
async function widgetPoint(pathName) {
  const w = await cmd({ cmd: 'inspect', path: pathName });
  assert.ok(w.ok && w.active, `${pathName} is shown: ${JSON.stringify(w)}`);
  const [x, y, width, height] = w.rect;
  return { x: (x + width / 2) / DPR, y: PHONE.viewport.height - (y + height / 2) / DPR };
}
async function shot(name) {
  fs.mkdirSync(OUT, { recursive: true });
  await page.screenshot({ path: path.join(OUT, `phone-${name}.png`) });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(SITE, 'winery.wasm')), `no build in ${SITE}: run scripts/web --build-only`);
  server = await serveSite(SITE);
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'winery-vintage-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
    ...PHONE,
  });
  page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => console.log('page error:', e.message));
});

after(async () => {
  if (context) await context.close().catch(() => {});
  if (server) await server.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

test('a touch and a held finger take the new vintage, and a reload finds it', async () => {
  // The guided tour left half-way: the second visit goes straight to the estate.
  await open();
  await wait(1500);
  await open();
  let s = await state();
  assert.equal(s.vintage.count, 1);
  assert.equal(s.vintage.offer, 'none');
  // Ten seconds of play at a time, the page's clock moved on with them; no purchase.
  await page.clock.install();
  for (let i = 0; i < 600 && s.vintage.offer === 'none'; i++) {
    await page.clock.fastForward(10_000);
    await cmd({ cmd: 'advance', seconds: 10 });
    s = await state();
    for (const w of ['FlyRewardWindow', 'OfflineWindow'])
      if (s.openWindows.includes(w)) await cmd({ cmd: 'click', path: `Win_${w}/Root/bg/Btn_closed` });
  }
  await page.clock.resume();
  assert.equal(s.vintage.offer, 'gain', `offered after sales of ${s.vintage.sales}`);
  const sold = s.vintage.sales;
  await wait(1000);
  await shot('vintage-offer');

  const button = await widgetPoint(HUD_BUTTON);
  await page.touchscreen.tap(button.x, button.y);
  await wait(800);
  assert.ok((await state()).openWindows.includes('VintageWindow'));

  const hold = await widgetPoint(HOLD_BUTTON);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...hold, id: 1 }] });
  await wait(700);
  s = await state();
  assert.equal(s.vintage.count, 1, 'not before the hold is full');
  assert.ok(s.vintage.window.holding);
  await wait(1500);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  s = await state();
  assert.equal(s.vintage.count, 2);
  assert.ok(s.vintage.bonus >= 0.1, `bonus ${s.vintage.bonus}`);
  await page.evaluate(() => window.winery.saved());

  await open();
  await wait(500);
  s = await state();
  assert.equal(s.gameState, 'Battle');
  assert.equal(s.vintage.count, 2);
  assert.ok(s.vintage.lifetimeSales >= sold);
  assert.ok(s.cash < sold, `the old estate's cash is gone: ${s.cash}`);
  assert.equal(s.field.workers.length, 3);
  await shot('vintage-after');
});
