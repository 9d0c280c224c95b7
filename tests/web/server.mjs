// A static file server for the browser tests and figures: one folder on 127.0.0.1 at a
// free port, with the types browsers insist on (.wasm must be application/wasm). Like
// scripts/web's server it sends a file's precompressed twin when the browser accepts its
// encoding (NAME.br first, else NAME.gz), and it counts what it sends (`sent`: bytes and requests by path).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

export function serveSite(dir, port = 0) {
  const sent = { bytes: 0, byPath: {} };
  const srv = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(dir, path.normalize(rel).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      return res.end('not found');
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
    let body = file;
    const accepted = (req.headers['accept-encoding'] || '').split(',').map((t) => t.split(';')[0].trim());
    const encoding = [['br', '.br'], ['gzip', '.gz']].find(([e, ext]) => accepted.includes(e) && fs.existsSync(file + ext));
    if (encoding) {
      body = file + encoding[1];
      headers['Content-Encoding'] = encoding[0];
    }
    const size = fs.statSync(body).size;
    headers['Content-Length'] = size;
    res.writeHead(200, headers);
    const key = rel.replace(/^\//, '');
    const entry = (sent.byPath[key] = sent.byPath[key] || { requests: 0, bytes: 0 });
    entry.requests++;
    entry.bytes += size;
    sent.bytes += size;
    fs.createReadStream(body).pipe(res);
  });
  return new Promise((resolve) => srv.listen(port, '127.0.0.1', () => {
    const sockets = new Set();
    srv.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
    resolve({
      url: `http://127.0.0.1:${srv.address().port}/`,
      sent,
      reset: () => { sent.bytes = 0; sent.byPath = {}; },
      close: () => new Promise((r) => {
        if (!srv.listening) return r();
        for (const s of sockets) s.destroy();
        srv.close(() => r());
      }),
    });
  }));
}
