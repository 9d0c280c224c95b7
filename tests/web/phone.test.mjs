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
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveSite } from './server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'web/package.json'));
const { chromium } = require('playwright-core');

const SITE = path.resolve(root, process.env.WINERY_WEB_SITE || 'build/web/site');
const OUT = path.join(path.resolve(root, process.env.WINERY_WEB_OUT || 'build/web/test-out'), 'phone');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const SHAPES = {
  tall: { width: 390, height: 844, dpr: 3 },
  small: { width: 360, height: 640, dpr: 2 },
  tablet: { width: 768, height: 1024, dpr: 2 },
  landscape: { width: 844, height: 390, dpr: 3 },
};
const wait = (ms) => new Promise((r) => setTimeout(r, ms));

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

async function until(what, check, timeout = 30_000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await wait(100);
  }
}

// A phone of `shape` on the estate, past the guided tour.
async function phone(shape) {
  const context = await browser.newContext({
    viewport: { width: shape.width, height: shape.height }, deviceScaleFactor: shape.dpr, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  const p = { context, page, shape };
  p.cmd = (c) => page.evaluate((c) => window.winery.command(c), c);
  p.state = () => p.cmd({ cmd: 'state' });
  await page.goto(server.url);
  await page.evaluate(() => window.winery.loaded);
  await page.evaluate(() => window.winery.saved());
  await page.reload();
  await page.evaluate(() => window.winery.loaded);
  await until('the HUD', async () => (await p.state()).openWindows.includes('BattleWindow'));
  // The loading screen fades and the camera settles.
  await wait(800);
  p.cdp = await context.newCDPSession(page);
  // A game screen point (device pixels from the bottom-left, y up) as a page point.
  p.pagePoint = ([x, y]) => ({ x: x / shape.dpr, y: shape.height - y / shape.dpr });
  p.close = () => context.close();
  return p;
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

async function pinch(p, from, to, steps = 10) {
  const cx = p.shape.width / 2, cy = p.shape.height / 2;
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
    const answer = changed(before, after);
    assert.ok(answer > Math.max(0.05, 3 * still), `the picture answers the tap at once: ${answer} of the crop changed (${still} untouched)`);
    const s = await p.state();
    assert.ok(s.trucks[0].speed > speedBefore * 1.5, `the truck sped up: ${speedBefore} -> ${s.trucks[0].speed}`);
    await shot(p, 'tapped-truck');
  } finally {
    await p.close();
  }
});
