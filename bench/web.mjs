// Figures of the browser build (scripts/bench-web): download sizes, the time to the first
// drawn frame and to the end of loading on localhost, what a first visit and a return visit
// transfer (bytes the server sent, the build's offline copy included), and the frame time of
// the default and the stress scene in headless Chromium, beside the desktop window's rendered frame
// (RenderBench under Xvfb) measured in the same run. Writes the "## Browser build" section
// at the end of bench/RESULTS.md (scripts/bench keeps it). Measured, never asserted.
//   node bench/web.mjs [--site build/web/site] [--render-bench build/bench/RenderBench] [--out bench/RESULTS.md]
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { serveSite } from '../tests/web/server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(root, 'web/package.json'));
const { chromium } = require('playwright-core');
const arg = (name, def) => {
  const i = process.argv.indexOf(name);
  return path.resolve(root, i > 0 ? process.argv[i + 1] : def);
};
const SITE = arg('--site', 'build/web/site');
const RENDER_BENCH = arg('--render-bench', 'build/bench/RenderBench');
const OUT = arg('--out', 'bench/RESULTS.md');
const RES = path.join(root, 'resources');
const wait = (ms) => new Promise((r) => setTimeout(r, ms));

// The same worlds as bench/GameScene.h: a returning player with cash, and the stress
// world's stat levels (100 workers, 10 trucks, 10 forklifts) with the tables' MaxLv raised.
const STRESS = [['grape.txt', 'WorkerCount', '0_GrapeData_WorkerCount', 98],
                ['office.txt', 'TruckCount', '0_TruckData_TruckCount', 10],
                ['machine.txt', 'ForkliftCount', '0_MachineData_ForkliftCount', 10],
                ['machine.txt', 'MachineLv', '0_MachineData_MachineLv', 3]];

function saveFile(stress) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'winery-bench-')), 'save.db');
  const rows = [['TutorialID', 0, 2], ['Gold', 2, '1000'], ...(stress ? STRESS.map((s) => [s[2], 0, s[3]]) : [])];
  execFileSync('python3', ['-c', `
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID")
db.executemany("INSERT INTO kv VALUES(?, ?, ?)", json.loads(sys.argv[2]))
db.commit()
`, file, JSON.stringify(rows)]);
  const bytes = fs.readFileSync(file).toString('base64');
  fs.rmSync(path.dirname(file), { recursive: true, force: true });
  return bytes;
}

function raisedTables() {
  const tables = {};
  for (const name of fs.readdirSync(path.join(RES, 'refdata'))) {
    const rows = fs.readFileSync(path.join(RES, 'refdata', name), 'utf8').split('\n').map((l) => l.split('\t'));
    const maxCol = rows.length > 1 ? rows[1].indexOf('MaxLv') : -1;
    for (const [table, stat, , level] of STRESS) {
      if (table !== name || maxCol < 0) continue;
      for (const r of rows.slice(2)) if (r[1] === stat && Number(r[maxCol]) < level) r[maxCol] = String(level);
    }
    tables[name] = rows.map((r) => r.join('\t')).join('\n');
  }
  return tables;
}

// Lays out /bench/save.db and /bench/res (the packaged resources, with the tables given).
function prepareFiles(spec) {
  window.wineryPrepareFiles = (FS) => {
    FS.mkdirTree('/bench/res/refdata');
    FS.writeFile('/bench/save.db', Uint8Array.from(atob(spec.save), (c) => c.charCodeAt(0)));
    for (const [name, text] of Object.entries(spec.tables)) FS.writeFile('/bench/res/refdata/' + name, text);
    for (const dir of spec.dirs) FS.symlink('/resources/' + dir, '/bench/res/' + dir);
  };
}

async function measure(browser, server, scene, phone) {
  const context = await browser.newContext(phone
    ? { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }
    : { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const dirs = fs.readdirSync(RES).filter((d) => d !== 'refdata' && fs.statSync(path.join(RES, d)).isDirectory());
  await page.addInitScript(prepareFiles, { save: saveFile(scene === 'stress'), tables: scene === 'stress' ? raisedTables() : {}, dirs });
  await page.goto(`${server.url}?store=/bench/save.db&resources=${scene === 'stress' ? '/bench/res' : '/resources'}`);
  await page.evaluate(() => window.winery.loaded);
  const marks = await page.evaluate(() => Object.fromEntries(['winery-first-frame', 'winery-loaded']
    .map((n) => [n, performance.getEntriesByName(n)[0].startTime])));
  const counts = await page.evaluate(() => {
    const s = window.winery.command({ cmd: 'state' });
    return { workers: s.field.workers.length, trucks: s.trucks.length, forklifts: s.forklifts.length };
  });
  await wait(3000);
  const f0 = await page.evaluate(() => window.winery.command({ cmd: 'platform' }).frames);
  const t0 = Date.now();
  await wait(10_000);
  const p = await page.evaluate(() => window.winery.command({ cmd: 'platform' }));
  const fps = (p.frames - f0) / ((Date.now() - t0) / 1000);
  await context.close();
  return { marks, counts, frameMs: p.frameMs, fps, drawable: p.drawable, gl: p.gl };
}

// A phone's first visit on a fresh profile (cold: nothing cached), until the service worker
// holds the offline copy, then a return visit (a reload): the bytes the server sent for
// each, by file, and the page's marks of the first drawn frame and the end of loading.
async function visits(browser, site) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const marks = () => page.evaluate(() => Object.fromEntries(['winery-first-frame', 'winery-loaded']
    .map((n) => [n, performance.getEntriesByName(n)[0].startTime])));
  site.reset();
  await page.goto(site.url);
  await page.evaluate(() => window.winery.loaded);
  for (let i = 0; i < 200 && !(await page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration())?.active)); i++)
    await wait(50);
  await wait(500);
  const first = { ...JSON.parse(JSON.stringify(site.sent)), marks: await marks() };
  site.reset();
  await page.reload();
  await page.evaluate(() => window.winery.loaded);
  await wait(500);
  const again = { ...JSON.parse(JSON.stringify(site.sent)), marks: await marks() };
  await context.close();
  return { first, again };
}

function desktopFrames() {
  if (!fs.existsSync(RENDER_BENCH)) return null;
  const json = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', RENDER_BENCH,
    '--benchmark_filter=BM_RenderedFrame/Game', '--benchmark_format=json'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const out = {};
  for (const b of JSON.parse(json).benchmarks) out[b.name.includes('Stress') ? 'stress' : 'default'] = b.real_time;
  return out;
}

const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
const ms = (v) => `${v.toFixed(1)} ms`;

const server = await serveSite(SITE);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox', '--enable-unsafe-swiftshader'] });
const results = {};
for (const phone of [true, false])
  for (const scene of ['default', 'stress']) results[`${scene}-${phone ? 'phone' : '540'}`] = await measure(browser, server, scene, phone);
const visit = await visits(browser, server);
await browser.close();
await server.close();
const desktop = desktopFrames();

const lines = ['## Browser build', '',
  `Written by \`scripts/bench-web\` (\`bench/web.mjs\`): the build in \`build/web\` served from localhost to Debian's headless Chromium (${results['default-phone'].gl}, software rendering), beside the desktop window's rendered frame (\`RenderBench\`, Xvfb, llvmpipe) in the same run. Date: ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC. Not asserted.`, '',
  '| Download | Raw | gzip | brotli (the build\'s `.br` twin, where it has one) |', '| --- | --- | --- | --- |'];
let totalRaw = 0, totalGz = 0, totalBr = 0;
for (const f of ['winery.wasm', 'winery.js', 'winery.data', 'index.html', 'app.js', 'sw.js']) {
  const bytes = fs.readFileSync(path.join(SITE, f));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  const twin = path.join(SITE, f + '.br');
  const br = fs.existsSync(twin) ? fs.statSync(twin).size : null;
  totalRaw += bytes.length;
  totalGz += gz;
  totalBr += br ?? gz;
  lines.push(`| \`${f}\` | ${kib(bytes.length)} | ${kib(gz)} | ${br === null ? '—' : kib(br)} |`);
}
lines.push(`| all of the above | ${kib(totalRaw)} | ${kib(totalGz)} | ${kib(totalBr)} (gzip where no twin) |`, '',
  '| Visit (phone 390×844 at 3, fresh profile) | Sent in all | Of it the build (`winery.wasm`, `.data`, `.js`) | Requests | First drawn frame | End of loading |',
  '| --- | --- | --- | --- | --- | --- |');
const BUILD = ['winery.wasm', 'winery.data', 'winery.js'];
for (const [name, v] of [['first visit (cold, until the offline copy is complete)', visit.first], ['return visit (reload)', visit.again]]) {
  const build = BUILD.reduce((n, f) => n + (v.byPath[f]?.bytes || 0), 0);
  const requests = Object.values(v.byPath).reduce((n, e) => n + e.requests, 0);
  lines.push(`| ${name} | ${(v.bytes / 1048576).toFixed(2)} MiB (${v.bytes} B) | ${build} B | ${requests} | ${ms(v.marks['winery-first-frame'])} | ${ms(v.marks['winery-loaded'])} |`);
}
lines.push('', 'Targets: a first visit 2.5 MiB or less in all, a return visit 0 bytes of the build.', '',
  '| Scene | Canvas | First drawn frame | End of loading | Frame work median | p95 | Frames per second | Desktop rendered frame 540×960 |',
  '| --- | --- | --- | --- | --- | --- | --- | --- |');
for (const [key, r] of Object.entries(results)) {
  const scene = key.startsWith('stress') ? 'stress' : 'default';
  lines.push(`| ${scene} (workers ${r.counts.workers}, trucks ${r.counts.trucks}, forklifts ${r.counts.forklifts}) | ${r.drawable.join('×')} | ${ms(r.marks['winery-first-frame'])} | ${ms(r.marks['winery-loaded'])} | ${ms(r.frameMs.median)} | ${ms(r.frameMs.p95)} | ${r.fps.toFixed(1)} | ${desktop ? ms(desktop[scene]) : '—'} |`);
}
lines.push('', 'Times from the start of navigation (the loading screen stays 3 s at least). Frame work is the time of one turn of the loop in the page (logic, drawing calls, WebGL command submission); the GPU process rasterises afterwards, so the frames per second over 10 s of play show what the machine achieves.');

let text = fs.existsSync(OUT) ? fs.readFileSync(OUT, 'utf8') : '# Benchmark results\n';
const at = text.indexOf('\n## Browser build');
if (at >= 0) text = text.slice(0, at + 1);
else text = text.replace(/\n*$/, '\n\n');
fs.writeFileSync(OUT, text + lines.join('\n') + '\n');
console.log(lines.join('\n'));
