// The game in the hand: the browser build on emulated phones and a tablet, upright and on
// their side, driven by real touch events (Chromium's touch input through the DevTools
// protocol). Each screen shape gets a fresh profile: the first visit leaves the guided tour,
// so the next visit opens on the estate as a returning player's does.
//
//   node --test tests/web/      (after scripts/web --build-only)
// Environment as browser.test.mjs: WINERY_WEB_SITE, WINERY_WEB_OUT (screenshots go to its
// phone/ folder), CHROMIUM.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serveSite } from './server.mjs';
import { CHROMIUM, OUT as WEB_OUT, SITE, chromium, wait, waitUntil } from './common.mjs';

const OUT = path.join(WEB_OUT, 'phone');
const SHAPES = {
  tall: { width: 390, height: 844, dpr: 3 },
  small: { width: 360, height: 640, dpr: 2 },
  tablet: { width: 768, height: 1024, dpr: 2 },
  landscape: { width: 844, height: 390, dpr: 3 },
};

let server;
let browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(SITE, 'winery.wasm')), `no build in ${SITE}: run scripts/web --build-only`);
  server = await serveSite(SITE);
  browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox', '--enable-unsafe-swiftshader'] });
  fs.mkdirSync(OUT, { recursive: true });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

const until = (what, check, timeout = 30_000) => waitUntil(what, check, timeout);

// A save file (base64) holding `rows` of [key, kind (0 int, 1 float, 2 text), value].
function saveFile(rows) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'winery-phone-'));
  const file = path.join(dir, 'save.db');
  execFileSync('python3', ['-c', `
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID")
db.executemany("INSERT INTO kv VALUES(?, ?, ?)", json.loads(sys.argv[2]))
db.commit()
`, file, JSON.stringify(rows)]);
  const bytes = fs.readFileSync(file).toString('base64');
  fs.rmSync(dir, { recursive: true, force: true });
  return bytes;
}

// A phone of `shape` on the estate, past the guided tour; with `save` rows, the game starts
// from that save instead (a returning player's).
async function phone(shape, save = null) {
  const context = await browser.newContext({
    viewport: { width: shape.width, height: shape.height }, deviceScaleFactor: shape.dpr, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  const p = { context, page, shape };
  p.cmd = (c) => page.evaluate((c) => window.winery.command(c), c);
  p.state = () => p.cmd({ cmd: 'state' });
  if (save) {
    await page.addInitScript((bytes) => {
      window.wineryPrepareFiles = (FS) => {
        FS.mkdirTree('/seed');
        FS.writeFile('/seed/save.db', Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0)));
      };
    }, saveFile([['TutorialID', 0, 2], ...save]));
    await page.goto(`${server.url}?store=/seed/save.db`);
    await page.evaluate(() => window.winery.loaded);
  } else {
    await page.goto(server.url);
    await page.evaluate(() => window.winery.loaded);
    await page.evaluate(() => window.winery.saved());
    await page.reload();
    await page.evaluate(() => window.winery.loaded);
  }
  await until('the HUD', async () => (await p.state()).openWindows.includes('BattleWindow'));
  // The loading screen fades and the camera settles.
  await wait(800);
  p.cdp = await context.newCDPSession(page);
  // A game screen point (device pixels from the bottom-left, y up) as a page point.
  p.pagePoint = ([x, y]) => ({ x: x / shape.dpr, y: shape.height - y / shape.dpr });
  p.close = () => context.close();
  return p;
}

// A touch on the centre of a shown widget.
async function touchWidget(p, widget) {
  const w = await p.cmd({ cmd: 'inspect', path: widget });
  assert.ok(w.ok && w.active, `${widget} is shown: ${JSON.stringify(w)}`);
  const [x, y, width, height] = w.rect;
  const at = p.pagePoint([x + width / 2, y + height / 2]);
  await p.page.touchscreen.tap(at.x, at.y);
}

async function shot(p, name) {
  await p.page.screenshot({ path: path.join(OUT, `${name}.png`) });
}

// One finger from `from` to `to` (page points) in `steps` moves, held still before lifting
// (a drag, not a flick).
async function drag(p, from, to, steps = 10) {
  const at = (t) => [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1 }];
  await p.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let i = 1; i <= steps; i++) {
    await p.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i / steps) });
    await wait(30);
  }
  await wait(250);
  await p.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await wait(100);
}

async function pinch(p, from, to, steps = 10, centre = null) {
  const cx = centre ? centre.x : p.shape.width / 2, cy = centre ? centre.y : p.shape.height / 2;
  const fingers = (d) => [{ x: cx - d / 2, y: cy, id: 1 }, { x: cx + d / 2, y: cy, id: 2 }];
  await p.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(from) });
  for (let i = 1; i <= steps; i++) {
    await p.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(from + ((to - from) * i) / steps) });
    await wait(40);
  }
  await p.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await wait(500);
}

test('the opening view holds every building\'s tap box and the whole road on every screen shape', async () => {
  const cashHeight = {};
  for (const [name, shape] of Object.entries(SHAPES)) {
    const p = await phone(shape);
    try {
      const v = await p.cmd({ cmd: 'view' });
      assert.ok(v.ok, JSON.stringify(v));
      assert.deepEqual(v.screen, [shape.width * shape.dpr, shape.height * shape.dpr], name);
      const [w] = v.screen;
      const [bottom, top] = v.freeRows;
      for (const box of v.tapBoxes.filter((b) => ['Grape', 'Office', 'Machine'].includes(b.tag))) {
        const [x0, y0, x1, y1] = box.rect;
        assert.ok(x0 >= 0 && x1 <= w && y0 >= bottom && y1 <= top,
                  `${name}: ${box.tag} box ${box.rect.map(Math.round)} within ${w} x ${bottom}..${top}`);
      }
      assert.ok(v.tapBoxes.some((b) => b.tag === 'Machine') && v.tapBoxes.some((b) => b.tag === 'Grape'));
      assert.ok(v.road.length >= 10, 'the road is reported');
      for (const [x, y] of v.road) assert.ok(x >= 0 && x <= w && y >= bottom && y <= top, `${name}: road point ${x},${y}`);
      // Held sideways, the estate runs across the screen and the text keeps its size.
      const s = await p.state();
      if (shape.width > shape.height) assert.equal((Math.round(s.camera.yaw) + 360) % 360, 305);
      const cash = await p.cmd({ cmd: 'inspect', path: 'Win_BattleWindow/Root/Money/Text' });
      cashHeight[name] = cash.rect[3] / shape.dpr;
      await shot(p, `opening-${shape.width}x${shape.height}`);
    } finally {
      await p.close();
    }
  }
  assert.ok(cashHeight.landscape >= cashHeight.tall * 0.99,
            `the cash text in landscape (${cashHeight.landscape} CSS px) is as tall as upright (${cashHeight.tall})`);
});

test('a drag of N pixels moves the ground under the finger N pixels at three zooms, in both axes', async () => {
  const shape = SHAPES.tall;
  const p = await phone(shape);
  try {
    const sizes = [];
    for (const spread of [[120, 200], [200, 300], [200, 300]]) {
      await pinch(p, spread[0], spread[1]);
      // Where a building sits near the middle now: its centre is the ground point followed.
      const v = await p.cmd({ cmd: 'view' });
      const [w, h] = v.screen;
      const centre = (b) => [(b.rect[0] + b.rect[2]) / 2, (b.rect[1] + b.rect[3]) / 2];
      const building = v.tapBoxes.filter((b) => ['Grape', 'Office', 'Machine'].includes(b.tag))
        .map((b) => ({ tag: b.tag, at: centre(b) }))
        .sort((a, b) => Math.hypot(a.at[0] - w / 2, a.at[1] - h / 2) - Math.hypot(b.at[0] - w / 2, b.at[1] - h / 2))[0];
      const size = (await p.state()).camera.size;
      sizes.push(size);
      for (const move of [{ x: 60, y: 0 }, { x: 0, y: -80 }, { x: -50, y: 70 }]) {
        const before = (await p.cmd({ cmd: 'locate', tag: building.tag })).screen;
        const from = { x: shape.width / 2, y: shape.height / 2 };
        await drag(p, from, { x: from.x + move.x, y: from.y + move.y });
        const after = (await p.cmd({ cmd: 'locate', tag: building.tag })).screen;
        // Page points down are screen pixels up.
        const want = [move.x * shape.dpr, -move.y * shape.dpr];
        const got = [after[0] - before[0], after[1] - before[1]];
        for (const axis of [0, 1]) {
          if (want[axis] === 0) {
            assert.ok(Math.abs(got[axis]) <= 0.05 * Math.hypot(...want), `size ${size}: no drift across (${got})`);
          } else {
            const ratio = got[axis] / want[axis];
            assert.ok(ratio > 0.95 && ratio < 1.05, `size ${size}, drag ${JSON.stringify(move)}: ${got} for ${want}`);
          }
        }
      }
    }
    assert.ok(sizes[0] > sizes[1] && sizes[1] > sizes[2], `three zooms: ${sizes}`);
    await shot(p, 'dragged-zoomed-in');
  } finally {
    await p.close();
  }
});

// The canvas pixels of a box around a screen point (device pixels, bottom-left origin),
// read in the first animation frame after `act` runs (or the next one without it).
async function cropAfter(p, at, half, act) {
  if (act) await act();
  return p.page.evaluate(([x, y, half]) => new Promise((resolve) => requestAnimationFrame(() => {
    const src = document.getElementById('canvas');
    const c = document.createElement('canvas');
    c.width = c.height = 2 * half;
    const g = c.getContext('2d');
    g.drawImage(src, x - half, src.height - y - half, 2 * half, 2 * half, 0, 0, 2 * half, 2 * half);
    resolve(Array.from(g.getImageData(0, 0, 2 * half, 2 * half).data));
  })), [at[0], at[1], half]);
}
function changed(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 4)
    if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 40) n++;
  return n / (a.length / 4);
}

test('a tapped truck answers in the next frame, even touched 22 CSS px off its centre', async () => {
  const shape = SHAPES.tall;
  const p = await phone(shape);
  try {
    // The first truck waits at the vineyard for its load: it stands still.
    await until('a truck waiting at the vineyard', async () => {
      const s = await p.state();
      return s.trucks.some((t) => t.state === 'WaitLoading' || t.state === 'Loading');
    });
    const truck = await p.cmd({ cmd: 'locate', tag: 'Truck' });
    const v = await p.cmd({ cmd: 'view' });
    assert.equal(v.minTapPixels, 44 * shape.dpr, 'the smallest tap box is 44 CSS px');
    const half = 30 * shape.dpr;
    const still = changed(await cropAfter(p, truck.screen, half), await cropAfter(p, truck.screen, half));
    const speedBefore = (await p.state()).trucks[0].speed;
    const before = await cropAfter(p, truck.screen, half);
    const touchAt = p.pagePoint([truck.screen[0] + 22 * shape.dpr, truck.screen[1]]);
    const after = await cropAfter(p, truck.screen, half, () =>
      p.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...touchAt, id: 1 }] })
        .then(() => p.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] })));
    await shot(p, 'tapped-truck');
    const answer = changed(before, after);
    assert.ok(answer > Math.max(0.05, 3 * still), `the picture answers the tap at once: ${answer} of the crop changed (${still} untouched)`);
    const s = await p.state();
    assert.ok(s.trucks[0].speed > speedBefore * 1.5, `the truck sped up: ${speedBefore} -> ${s.trucks[0].speed}`);
  } finally {
    await p.close();
  }
});

test('the gear on the HUD opens the settings, upright and sideways', async () => {
  for (const shape of [SHAPES.tall, SHAPES.landscape]) {
    const p = await phone(shape, []);
    try {
      await touchWidget(p, 'Win_BattleWindow/Root/btnSettings');
      await until('the settings', async () => (await p.state()).openWindows.includes('SettingWindow'));
      await wait(500);
      await shot(p, `settings-${shape.width}x${shape.height}`);
    } finally {
      await p.close();
    }
  }
});

test('a purchase gives its moment: the row swells and the level changes; upright, the sheet leaves the income line clear', async () => {
  for (const shape of [SHAPES.tall, SHAPES.small, SHAPES.landscape]) {
    const p = await phone(shape, [['Gold', 2, '100000']]);
    try {
      const vineyard = await p.cmd({ cmd: 'locate', tag: 'Grape' });
      const at = p.pagePoint(vineyard.screen);
      await p.page.touchscreen.tap(at.x, at.y);
      await until('the sheet', async () => (await p.state()).openWindows.includes('GrapeUpgradeWindow'));
      await wait(600);
      const row = 'Win_GrapeUpgradeWindow/Root/bg/Box/list/WorkerSpeed';
      const level = (await p.cmd({ cmd: 'inspect', path: `${row}/txtLv` })).plainText;
      await touchWidget(p, `${row}/Btn_upgrade`);
      await wait(60);
      await shot(p, `purchase-${shape.width}x${shape.height}`);
      const after = (await p.cmd({ cmd: 'inspect', path: `${row}/txtLv` })).plainText;
      assert.notEqual(after, level, 'the level moved on');
      const sheet = await p.cmd({ cmd: 'inspect', path: 'Win_GrapeUpgradeWindow/Root/bg' });
      assert.ok(sheet.rect[1] >= 0 && sheet.rect[1] + sheet.rect[3] <= shape.height * shape.dpr + 1,
                `the sheet fits the screen: ${sheet.rect}`);
      if (shape.height > shape.width) {
        const income = await p.cmd({ cmd: 'inspect', path: 'Win_BattleWindow/Root/Income' });
        assert.ok(sheet.rect[1] + sheet.rect[3] <= income.rect[1] + 1, `the sheet ${sheet.rect} stays below the income line ${income.rect}`);
      }
    } finally {
      await p.close();
    }
  }
});

test('a breakdown leaves the view where it is and the HUD points to the press', async () => {
  for (const shape of [SHAPES.tall, SHAPES.landscape]) {
    // The press holds more grapes than it can take: its overflow countdown starts at once.
    const p = await phone(shape, [['0_CurGrapeCount', 1, 14]]);
    try {
      await until('the overflow countdown', async () => (await p.state()).machine.destoryTime > 0);
      await shot(p, `breakdown-tip-${shape.width}x${shape.height}`);
      // Zoomed in on the vineyard, far from the press.
      const vineyard = await p.cmd({ cmd: 'locate', tag: 'Grape' });
      await pinch(p, 80, 320, 10, p.pagePoint(vineyard.screen));
      const pointer = 'Win_BattleWindow/Root/PressPointer/Plate';
      await until('the pointer to the press', async () => (await p.cmd({ cmd: 'inspect', path: pointer })).active);
      const camera = (await p.state()).camera.position;
      await wait(1000);
      const now = (await p.state()).camera.position;
      assert.ok(Math.hypot(now[0] - camera[0], now[2] - camera[2]) < 0.01, `nothing moves the view: ${camera} -> ${now}`);
      await shot(p, `breakdown-arrow-${shape.width}x${shape.height}`);
      await touchWidget(p, pointer);
      await until('the view at the press', async () => !(await p.cmd({ cmd: 'inspect', path: pointer })).active);
      await wait(1200);
      await shot(p, `breakdown-at-press-${shape.width}x${shape.height}`);
    } finally {
      await p.close();
    }
  }
});

test('a first visit downloads the build once and small; a return visit downloads none of it', async () => {
  const site = await serveSite(SITE);
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  try {
    const page = await context.newPage();
    const t0 = Date.now();
    await page.goto(site.url);
    await page.evaluate(() => window.winery.started);
    const firstFrame = Date.now() - t0;
    await page.evaluate(() => window.winery.loaded);
    const loaded = Date.now() - t0;
    // The offline copy is complete once the service worker is active.
    await until('the service worker to be active', () => page.evaluate(async () =>
      !!(await navigator.serviceWorker.getRegistration())?.active));
    await wait(500);
    const first = JSON.parse(JSON.stringify(site.sent));
    const build = ['winery.wasm', 'winery.data', 'winery.js'];
    for (const f of build) assert.equal(first.byPath[f]?.requests, 1, `${f} fetched once: ${JSON.stringify(first.byPath)}`);
    site.reset();
    await page.reload();
    await page.evaluate(() => window.winery.loaded);
    const again = site.sent;
    for (const f of build) assert.equal(again.byPath[f], undefined, `${f} comes from the offline copy on return`);
    fs.writeFileSync(path.join(OUT, 'download.json'), JSON.stringify({ firstVisit: first, returnVisit: again, firstFrame, loaded }, null, 2) + '\n');
    console.log(`first visit: ${(first.bytes / 1048576).toFixed(2)} MiB sent, first frame ${firstFrame} ms, loaded ${loaded} ms; return visit ${again.bytes} bytes`);
    assert.ok(first.bytes <= 2.5 * 1024 * 1024, `first visit ${first.bytes} bytes`);
  } finally {
    await context.close();
    await site.close();
  }
});
