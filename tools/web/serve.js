#!/usr/bin/env node
// serve.js DIR [PORT]: serves the built page on http://127.0.0.1:PORT/ (never on other addresses),
// with the types browsers insist on (application/wasm), the precompressed copy the web build made
// beside a file (name.br, name.gz) where the browser accepts it, revalidation by ETag, and
// no caching of its own except for files with a content hash in their names (kept for a year).
// Also a module: the browser smoke test runs the same server and counts what it sent.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json' };
// Only what the page needs is served: not the build's own folders.
const HIDDEN = ['obj', 'stage', 'smoke'];
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

// The copy to send: Brotli, then gzip, where the browser takes it and the build made one.
function pickEncoding(req, file, done) {
  const accepted = String(req.headers['accept-encoding'] || '').split(',').map((e) => e.trim().split(';')[0]);
  const tries = [['br', '.br'], ['gzip', '.gz']].filter(([enc]) => accepted.includes(enc));
  const next = (i) => {
    if (i >= tries.length) { done(null, file); return; }
    fs.stat(file + tries[i][1], (err, st) => (!err && st.isFile() ? done(tries[i][0], file + tries[i][1]) : next(i + 1)));
  };
  next(0);
}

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
    fs.stat(file, (err, original) => {
      if (err || !original.isFile()) { res.writeHead(404); res.end(); return; }
      pickEncoding(req, file, (encoding, sendFile) => fs.stat(sendFile, (err2, st) => {
        if (err2) { res.writeHead(404); res.end(); return; }
        const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${encoding ? `-${encoding}` : ''}"`;
        const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
          'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache', ETag: etag,
          Vary: 'Accept-Encoding' };
        if (encoding) headers['Content-Encoding'] = encoding;
        if (req.headers['if-none-match'] === etag) { res.writeHead(304, headers); res.end(); return; }
        headers['Content-Length'] = st.size;
        res.writeHead(200, headers);
        if (req.method === 'HEAD') { res.end(); return; }
        const stream = fs.createReadStream(sendFile);
        stream.on('data', (chunk) => {
          server.bytesSent += chunk.length;
          server.bytesByPath[rel] = (server.bytesByPath[rel] || 0) + chunk.length;
        });
        stream.pipe(res);
      }));
    });
  });
  server.bytesSent = 0;
  server.bytesByPath = {};
  return server;
}

module.exports = { createServer };

if (require.main === module) {
  const root = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] || 8080);
  createServer(root).listen(port, '127.0.0.1', () =>
    console.log(`seekcozy: serving ${path.resolve(root)} on http://127.0.0.1:${port}/ (Ctrl-C stops)`));
}
