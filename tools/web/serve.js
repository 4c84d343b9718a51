#!/usr/bin/env node
// serve.js DIR [PORT]: serves the built page on http://127.0.0.1:PORT/ (never on other addresses),
// with the types browsers insist on (application/wasm), revalidation by ETag, and no caching of
// its own. Also a module: the browser smoke test runs the same server and counts what it sent.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json' };
// Only what the page needs is served: not the build's own folders.
const HIDDEN = ['obj', 'stage', 'smoke'];

function createServer(rootDir) {
  const root = path.resolve(rootDir);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400); res.end(); return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    const first = path.relative(root, file).split(path.sep)[0];
    if (!file.startsWith(root + path.sep) || HIDDEN.includes(first) || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404); res.end(); return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404); res.end(); return; }
      const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
      const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache', ETag: etag };
      if (req.headers['if-none-match'] === etag) { res.writeHead(304, headers); res.end(); return; }
      headers['Content-Length'] = st.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') { res.end(); return; }
      const stream = fs.createReadStream(file);
      stream.on('data', (chunk) => { server.bytesSent += chunk.length; });
      stream.pipe(res);
    });
  });
  server.bytesSent = 0;
  return server;
}

module.exports = { createServer };

if (require.main === module) {
  const root = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] || 8080);
  createServer(root).listen(port, '127.0.0.1', () =>
    console.log(`seekcozy: serving ${path.resolve(root)} on http://127.0.0.1:${port}/ (Ctrl-C stops)`));
}
