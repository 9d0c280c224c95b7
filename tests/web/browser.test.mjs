// The browser build on an emulated phone (390×844 CSS pixels, device pixel ratio 3, touch,
// mobile) in Debian's headless Chromium, driven by playwright-core. The game's state is
// read through the page's `winery.command`, the headless runner's JSON protocol; the
// player's actions are real touch events on the canvas. The tests run in order on one
// browser profile, as one player's visits: the first visit, the hidden page, the return
// to the estate, a purchase, a reload, a killed browser, a visit with no network.
//
//   node --test tests/web/      (after scripts/web --build-only)
// Environment: WINERY_WEB_SITE (default build/web/site), WINERY_WEB_OUT (screenshots and
// figures, default build/web/test-out), CHROMIUM (default /usr/bin/chromium).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serveSite } from './server.mjs';
import { CHROMIUM, OUT, PHONE, SITE, chromium, wait, waitUntil } from './common.mjs';

const DPR = PHONE.deviceScaleFactor;
// Software WebGL on a busy machine: generous, and still far below "never".
const LOAD_TIMEOUT = 60_000;

let server;
let profile;
let context;
let page;

async function launch() {
  context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
    ...PHONE,
  });
  page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => console.log('page error:', e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') console.log('page console:', m.text());
  });
}

// The browser's own process (the one whose command line names this test's profile).
function browserPid() {
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    let cmdline;
    try {
      cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
    } catch {
      continue;
    }
    if (cmdline.includes(`--user-data-dir=${profile}`) && !cmdline.some((a) => a.startsWith('--type='))) return Number(pid);
  }
  return 0;
}

const cmd = (c) => page.evaluate((c) => window.winery.command(c), c);
const state = () => cmd({ cmd: 'state' });
const until = waitUntil;

// Opens the game and waits for the end of its loading screen; the times in milliseconds.
async function open(url = server.url) {
  const t0 = Date.now();
  await page.goto(url);
  await page.evaluate(() => window.winery.started);
  const firstFrame = Date.now() - t0;
  await page.evaluate(() => window.winery.loaded);
  return { firstFrame, loaded: Date.now() - t0 };
}

// A screen point of the game (pixels from the bottom-left, y up) as a page point.
function pagePoint([x, y]) {
  return { x: x / DPR, y: PHONE.viewport.height - y / DPR };
}
async function touch(screenPoint) {
  const p = pagePoint(screenPoint);
  await page.touchscreen.tap(p.x, p.y);
  await wait(300);
}
async function touchWidget(pathName) {
  const w = await cmd({ cmd: 'inspect', path: pathName });
  assert.ok(w.ok && w.active, `${pathName} is shown: ${JSON.stringify(w)}`);
  const [x, y, width, height] = w.rect;
  await touch([x + width / 2, y + height / 2]);
}

// Two fingers on a horizontal line through the page centre, `from` to `to` CSS pixels apart.
async function pinch(from, to, steps = 12) {
  const cdp = await context.newCDPSession(page);
  const cx = PHONE.viewport.width / 2, cy = PHONE.viewport.height / 2;
  const fingers = (d) => [{ x: cx - d / 2, y: cy, id: 1 }, { x: cx + d / 2, y: cy, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(from) });
  for (let i = 1; i <= steps; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(from + ((to - from) * i) / steps) });
    await wait(50);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await wait(500);
}

// Reads the canvas as drawn in the last animation frame (drawn before this callback).
function canvasColours() {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
    const src = document.getElementById('canvas');
    const c = document.createElement('canvas');
    c.width = Math.max(1, src.width >> 2);
    c.height = Math.max(1, src.height >> 2);
    const g = c.getContext('2d');
    g.drawImage(src, 0, 0, c.width, c.height);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let opaque = 0;
    for (let i = 0; i < px.length; i += 4) {
      if (px[i + 3] > 0) opaque++;
      colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
    }
    resolve({ colours: colours.size, opaque: opaque / (px.length / 4) });
  })));
}

async function shot(name) {
  fs.mkdirSync(OUT, { recursive: true });
  await page.screenshot({ path: path.join(OUT, `phone-${name}.png`) });
}

const storeText = async (key) => (await cmd({ cmd: 'store', key })).value;
const ROW = 'Win_GrapeUpgradeWindow/Root/bg/Box/list/';
async function levelText(stat) {
  return (await cmd({ cmd: 'inspect', path: `${ROW}${stat}/txtLv` })).plainText;
}
const figures = {};

before(async () => {
  assert.ok(fs.existsSync(path.join(SITE, 'winery.wasm')), `no build in ${SITE}: run scripts/web --build-only`);
  server = await serveSite(SITE);
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'winery-browser-'));
  await launch();
});

after(async () => {
  if (context) await context.close().catch(() => {});
  if (server) await server.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
  fs.mkdirSync(OUT, { recursive: true });
  fs.writeFileSync(path.join(OUT, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
});

test('the first visit draws the game on the whole phone screen, in portrait', async () => {
  const times = await open();
  figures.firstVisit = times;
  assert.ok(times.firstFrame < LOAD_TIMEOUT);
  const pixels = await canvasColours();
  assert.ok(pixels.colours >= 20 && pixels.opaque > 0.99, `canvas drawn: ${JSON.stringify(pixels)}`);
  const p = await cmd({ cmd: 'platform' });
  assert.deepEqual(p.drawable, [390 * DPR, 844 * DPR]);
  assert.deepEqual(p.screen, p.drawable);
  assert.match(p.gl, /WebGL/);
  figures.gl = p.gl;
  const s = await state();
  assert.equal(s.gameState, 'Battle');
  assert.ok(s.openWindows.includes('GuideWindow'), 'a first game starts with the guided tour');
  await wait(5000);
  await shot('first-minute');
});

test('the canvas follows a rotation of the phone and back, filling the screen both ways', async () => {
  await page.setViewportSize({ width: 844, height: 390 });
  const turned = await until('the landscape size', async () => {
    const d = (await cmd({ cmd: 'platform' })).drawable;
    return d[1] === 390 * DPR ? d : null;
  });
  // The game lays itself out for landscape over the whole screen.
  assert.deepEqual(turned, [844 * DPR, 390 * DPR]);
  await page.setViewportSize(PHONE.viewport);
  await until('the portrait size again', async () => {
    const d = (await cmd({ cmd: 'platform' })).drawable;
    return d[0] === 390 * DPR && d[1] === 844 * DPR;
  });
});

test('back on the estate, a touch on the vineyard opens its upgrade sheet and a pinch zooms', async () => {
  // The guide was left half-way: the next visit goes straight to the estate. The player
  // touches as soon as the HUD has opened, while the loading screen still fades out.
  await open();
  let s = await until('the HUD', async () => {
    const now = await state();
    return now.openWindows.includes('BattleWindow') ? now : null;
  });
  assert.deepEqual(s.openWindows, ['BattleWindow']);
  const vineyard = await cmd({ cmd: 'locate', tag: 'Grape' });
  assert.ok(vineyard.ok, JSON.stringify(vineyard));
  await touch(vineyard.screen);
  s = await state();
  assert.ok(s.openWindows.includes('GrapeUpgradeWindow'), `opened: ${s.openWindows} after a touch at ${vineyard.screen}`);
  await wait(600);
  await shot('upgrade-sheet');
  await touchWidget('Win_GrapeUpgradeWindow/Root/bg/Btn_closed');
  await until('the sheet to close', async () => !(await state()).openWindows.includes('GrapeUpgradeWindow'));

  const start = (await state()).camera.size;
  await pinch(120, 300);
  const zoomedIn = (await state()).camera.size;
  assert.ok(zoomedIn < start, `spreading the fingers zooms in: ${start} -> ${zoomedIn}`);
  await pinch(300, 80);
  const zoomedOut = (await state()).camera.size;
  assert.ok(zoomedOut > zoomedIn, `pinching zooms out: ${zoomedIn} -> ${zoomedOut}`);
  await wait(400);
  await shot('zoomed-out');
});

test('hiding the page writes the offline stamp and makes the save durable', async () => {
  const previous = Number((await cmd({ cmd: 'store', key: 'OfflineDate' })).value || 0);
  // The stamp counts whole seconds: the hiding happens in a later second than any stamp before.
  await wait(1100);
  const hiddenAt = Math.floor(Date.now() / 1000);
  // Headless Chromium never hides a page by itself: the page's visibility is turned to
  // hidden and the browser's own event fired, as a phone does when the game goes to the
  // background.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const stamp = Number(await storeText('OfflineDate'));
  assert.ok(stamp > previous && stamp >= hiddenAt && stamp <= Date.now() / 1000 + 1,
            `stamp ${stamp} written at hiding (${hiddenAt}, before ${previous})`);
  await page.evaluate(() => window.winery.saved());
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
});

// Plays until the cash buys the next level of `stat`, then buys it by touch; the level
// text and the cash after the purchase.
async function earnAndBuy(stat) {
  const vineyard = await cmd({ cmd: 'locate', tag: 'Grape' });
  await touch(vineyard.screen);
  await until('the sheet', async () => (await state()).openWindows.includes('GrapeUpgradeWindow'));
  const button = `${ROW}${stat}/Btn_upgrade`;
  // The buy button turns from grey to blue once the cash covers the price.
  const affordable = async () => {
    const c = (await cmd({ cmd: 'inspect', path: button })).color;
    return c[0] < 0.1 && c[2] > 0.9;
  };
  await until('cash for the upgrade', async () => {
    if (await affordable()) return true;
    await cmd({ cmd: 'advance', seconds: 20 });
    return false;
  }, 120_000);
  const level = await levelText(stat);
  const cash = (await state()).cash;
  await touchWidget(button);
  const after = await until('the new level', async () => {
    const t = await levelText(stat);
    return t !== level ? t : null;
  });
  const cashAfter = (await state()).cash;
  assert.ok(cash > 0 && cashAfter < cash, `the upgrade was paid: ${cash} -> ${cashAfter}`);
  return { level: after, cash: cashAfter };
}

test('cash earned and an upgrade bought survive a reload', async () => {
  const bought = await earnAndBuy('WorkerSpeed');
  await page.evaluate(() => window.winery.saved());
  await open();
  await wait(1500);
  assert.equal((await state()).cash, bought.cash);
  const vineyard = await cmd({ cmd: 'locate', tag: 'Grape' });
  await touch(vineyard.screen);
  assert.equal(await levelText('WorkerSpeed'), bought.level);
});

test('an upgrade survives the browser being killed right after the purchase is acknowledged', async () => {
  await touchWidget('Win_GrapeUpgradeWindow/Root/bg/Btn_closed');
  const bought = await earnAndBuy('WorkerCapacity');
  await page.evaluate(() => window.winery.saved());
  const pid = browserPid();
  assert.ok(pid > 0, 'the browser process is found');
  const closed = new Promise((r) => context.once('close', r));
  process.kill(pid, 'SIGKILL');
  await closed;
  await launch();
  await open();
  await wait(1500);
  assert.equal((await state()).cash, bought.cash);
  const vineyard = await cmd({ cmd: 'locate', tag: 'Grape' });
  await touch(vineyard.screen);
  assert.equal(await levelText('WorkerCapacity'), bought.level);
});

test('a second tab on the same save says so, saves nothing, and takes over once the first is closed', async () => {
  const first = page;
  const second = await context.newPage();
  second.on('pageerror', (e) => console.log('second tab error:', e.message));
  await second.goto(server.url);
  await second.evaluate(() => window.winery.loaded);
  const inSecond = (c) => second.evaluate((c) => window.winery.command(c), c);
  assert.deepEqual((await inSecond({ cmd: 'state' })).save,
    { problem: 'openElsewhere', notice: 'Winery is already open in another window' });
  assert.equal((await inSecond({ cmd: 'platform' })).save.owner, false);
  assert.deepEqual((await state()).save, { problem: 'none', notice: '' });
  await second.bringToFront();
  await second.screenshot({ path: path.join(OUT, 'phone-already-open.png') });

  // The second tab buys an upgrade; the save keeps the first tab's level.
  const kept = await storeText('0_GrapeData_WorkerSpeed');
  page = second;
  const bought = await earnAndBuy('WorkerSpeed');
  page = first;
  assert.notEqual(String(bought.level), String(kept));
  await page.evaluate(() => window.winery.saved());
  assert.equal(await storeText('0_GrapeData_WorkerSpeed'), kept);

  // The first tab goes: the second starts again on the save the first left, as its owner.
  await first.close();
  page = second;
  await until('the second tab to own the save', async () => {
    try {
      return (await inSecond({ cmd: 'platform' })).save.owner === true;
    } catch {
      return false;
    }
  }, LOAD_TIMEOUT);
  await page.evaluate(() => window.winery.loaded);
  assert.deepEqual((await state()).save, { problem: 'none', notice: '' });
  assert.equal(await storeText('0_GrapeData_WorkerSpeed'), kept, 'the purchase of the tab that saved nothing came back');
});

test('the service worker serves the game with the network cut off', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until('the service worker to control the page', () => page.evaluate(() => !!navigator.serviceWorker.controller));
  await server.close();
  server.closed = true;
  await context.setOffline(true);
  const times = await open(server.url);
  figures.offlineVisit = times;
  const s = await state();
  assert.equal(s.gameState, 'Battle');
  const pixels = await canvasColours();
  assert.ok(pixels.colours >= 20, `canvas drawn offline: ${JSON.stringify(pixels)}`);
  await context.setOffline(false);
});

test('a browser without WebGL 2 runs the game on WebGL 1', async () => {
  const plain = await serveSite(SITE);
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--disable-webgl2'],
  });
  try {
    const other = await (await browser.newContext(PHONE)).newPage();
    await other.goto(plain.url);
    await other.evaluate(() => window.winery.loaded);
    const p = await other.evaluate(() => window.winery.command({ cmd: 'platform' }));
    assert.match(p.gl, /WebGL 1/);
    assert.equal((await other.evaluate(() => window.winery.command({ cmd: 'state' }))).gameState, 'Battle');
  } finally {
    await browser.close();
    await plain.close();
  }
});

test('a browser that refuses its storage: one error, and the game plays on in memory', async () => {
  const plain = await serveSite(SITE);
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox', '--enable-unsafe-swiftshader'] });
  try {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(() => {
      IDBFactory.prototype.open = function () { throw new DOMException('storage is blocked', 'SecurityError'); };
    });
    const other = await context.newPage();
    await other.goto(plain.url);
    await other.evaluate(() => window.winery.loaded);
    const c = (x) => other.evaluate((x) => window.winery.command(x), x);
    await c({ cmd: 'advance', seconds: 60 });
    const s = await c({ cmd: 'state' });
    assert.equal(s.gameState, 'Battle');
    const p = await c({ cmd: 'platform' });
    assert.equal(p.save.loaded, false);
    assert.ok(p.save.writes > 0 && p.save.durable === 0, JSON.stringify(p.save));
    assert.equal((await c({ cmd: 'store', key: 'GameCount' })).exists, true, 'the store works in memory');
    const errors = (await c({ cmd: 'log', count: 1000 })).lines.filter((l) => l.level === 'error' && /Save store/.test(l.text));
    assert.equal(errors.length, 1, JSON.stringify(errors));
  } finally {
    await browser.close();
    await plain.close();
  }
});

test('a browser whose storage quota is used up: the game says so until the save is kept again', async () => {
  // Writes to IndexedDB fail as a used-up quota makes them fail, until the page lifts it.
  await context.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    window.wineryQuotaFull = false;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.wineryQuotaFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return put.apply(this, args);
    };
  });
  await open(server.url);  // the returning player's estate, served by the service worker
  await page.evaluate(() => { window.wineryQuotaFull = true; });
  await until('the notice', async () => {
    await cmd({ cmd: 'advance', seconds: 5 });
    return (await state()).save.problem === 'storageFull';
  }, LOAD_TIMEOUT);
  assert.equal((await state()).save.notice, 'Storage is full: progress is not saved');
  await shot('storage-full');
  await page.evaluate(() => { window.wineryQuotaFull = false; });
  await until('the notice to go', async () => {
    await cmd({ cmd: 'advance', seconds: 5 });
    return (await state()).save.problem === 'none';
  }, LOAD_TIMEOUT);
  await page.evaluate(() => window.winery.saved());
  const save = (await cmd({ cmd: 'platform' })).save;
  assert.ok(save.failedFlushes > 0 && save.durable === save.writes, JSON.stringify(save));
});
