// scripts/serve-site, the server of scripts/web: a file's brotli twin goes to a browser that
// accepts brotli, its gzip twin to one that accepts only gzip, the file itself to the rest,
// each with the file's own type; a file without twins is sent as it is.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const wait = (ms) => new Promise((r) => setTimeout(r, ms));

function get(port, file, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const req = http.get({ host: '127.0.0.1', port, path: '/' + file, headers: acceptEncoding === null ? {} : { 'Accept-Encoding': acceptEncoding } }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks).toString() }));
    });
    req.on('error', reject);
  });
}

test('the server sends the brotli twin, else the gzip twin, else the file, as the browser accepts', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'winery-serve-'));
  fs.writeFileSync(path.join(dir, 'winery.wasm'), 'raw');
  fs.writeFileSync(path.join(dir, 'winery.wasm.br'), 'brotli');
  fs.writeFileSync(path.join(dir, 'winery.wasm.gz'), 'gzip');
  fs.writeFileSync(path.join(dir, 'app.js'), 'plain');
  const port = 20000 + Math.floor(Math.random() * 20000);
  const server = spawn('python3', [path.join(root, 'scripts/serve-site'), dir, '--port', String(port)], { stdio: 'ignore' });
  try {
    for (let i = 0; i < 100; i++) {
      try {
        await get(port, 'app.js', null);
        break;
      } catch {
        await wait(50);
      }
    }
    const cases = [
      ['winery.wasm', 'gzip, deflate, br', 'br', 'brotli'],
      ['winery.wasm', 'br;q=1.0, gzip;q=0.8', 'br', 'brotli'],
      ['winery.wasm', 'gzip, deflate', 'gzip', 'gzip'],
      ['winery.wasm', null, undefined, 'raw'],
      ['winery.wasm', 'identity', undefined, 'raw'],
      ['app.js', 'gzip, br', undefined, 'plain'],
    ];
    for (const [file, accept, encoding, body] of cases) {
      const r = await get(port, file, accept);
      assert.equal(r.status, 200, `${file} [${accept}]`);
      assert.equal(r.headers['content-encoding'], encoding, `${file} [${accept}]`);
      assert.equal(r.body, body, `${file} [${accept}]`);
      if (file === 'winery.wasm') assert.equal(r.headers['content-type'], 'application/wasm');
      assert.match(r.headers.vary || '', /Accept-Encoding/);
    }
  } finally {
    server.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
