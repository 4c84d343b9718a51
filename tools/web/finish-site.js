#!/usr/bin/env node
// finish-site.js SITE: completes the page in SITE after the game is linked there: the shell and the
// manifest, icons drawn from the UI art (the magnifier on the game's panel), and the service worker
// with the list of files it keeps for offline play, named after a hash of those files.
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const png = require('./png.js');

const site = process.argv[2];
if (!site) { console.error('usage: finish-site.js SITE'); process.exit(2); }
const page = path.join(__dirname, 'page');
const ui = path.join(site, 'stage', 'ui');

for (const f of ['index.html', 'manifest.webmanifest']) fs.copyFileSync(path.join(page, f), path.join(site, f));

function drawIcon(size) {
  const panel = png.read(fs.readFileSync(path.join(ui, 'panel.png')));
  const glass = png.read(fs.readFileSync(path.join(ui, 'icon_hint.png')));
  const out = { width: size, height: size, rgba: Buffer.alloc(size * size * 4) };
  const bg = [0x1d, 0x1b, 0x26];
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const u = (x + 0.5) / size, v = (y + 0.5) / size;
      let c = [bg[0], bg[1], bg[2]];
      // The panel fills the icon with a small margin, the magnifier sits in its middle.
      const pm = 0.04, pu = (u - pm) / (1 - 2 * pm), pv = (v - pm) / (1 - 2 * pm);
      for (const [img, s, lo, hi] of [[panel, [pu, pv], 0, 1], [glass, [(u - 0.2) / 0.6, (v - 0.2) / 0.6], 0, 1]]) {
        if (s[0] < lo || s[0] > hi || s[1] < lo || s[1] > hi) continue;
        const p = png.sample(img, s[0], s[1]);
        c = [p[0] + c[0] * (1 - p[3]), p[1] + c[1] * (1 - p[3]), p[2] + c[2] * (1 - p[3])];
      }
      const i = (y * size + x) * 4;
      out.rgba[i] = Math.round(c[0]); out.rgba[i + 1] = Math.round(c[1]); out.rgba[i + 2] = Math.round(c[2]); out.rgba[i + 3] = 255;
    }
  }
  return png.write(out);
}

fs.mkdirSync(path.join(site, 'icons'), { recursive: true });
for (const size of [192, 512]) fs.writeFileSync(path.join(site, 'icons', `icon-${size}.png`), drawIcon(size));

// The game's files get their content's hash in their names, so a cached copy of one build is never
// taken for another's; the page finds them through FILES.
function shortHash(buf) { return crypto.createHash('sha256').update(buf).digest('hex').slice(0, 12); }
const FILES = {};
for (const name of ['seekcozy.js', 'seekcozy.wasm', 'seekcozy.data']) {
  const bytes = fs.readFileSync(path.join(site, name));
  const ext = path.extname(name);
  const hashed = `${path.basename(name, ext)}.${shortHash(bytes)}${ext}`;
  for (const old of fs.readdirSync(site)) {
    if (old !== hashed && new RegExp(`^seekcozy\\.[0-9a-f]{12}\\${ext}(\\.br|\\.gz)?$`).test(old)) fs.rmSync(path.join(site, old));
  }
  if (!fs.existsSync(path.join(site, hashed)) || fs.statSync(path.join(site, hashed)).size !== bytes.length) {
    fs.writeFileSync(path.join(site, hashed), bytes);
  }
  FILES[name] = { file: hashed, size: bytes.length };
}
fs.writeFileSync(path.join(site, 'index.html'),
  fs.readFileSync(path.join(page, 'index.html'), 'utf8').replace('@FILES@', JSON.stringify(FILES)));

const core = ['index.html', 'manifest.webmanifest', ...Object.values(FILES).map((f) => f.file),
  'icons/icon-192.png', 'icons/icon-512.png'];
const bundleDir = path.join(site, 'bundles', 'crimescenes');
const bundles = fs.existsSync(bundleDir)
  ? fs.readdirSync(bundleDir).filter((f) => !/\.(br|gz)$/.test(f)).sort().map((f) => `bundles/crimescenes/${f}`) : [];
// The version covers the bundles too: a new build never serves an old bundle from the cache.
const hash = crypto.createHash('sha256');
for (const f of [...core, ...bundles]) hash.update(f).update(fs.readFileSync(path.join(site, f)));
const version = hash.digest('hex').slice(0, 16);
const sw = fs.readFileSync(path.join(page, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@CORE@', JSON.stringify(['./', ...core]));
fs.writeFileSync(path.join(site, 'sw.js'), sw);

// Precompressed copies (name.br, name.gz) beside every file that shrinks by at least 5 %, for
// tools/web/serve.js and any static host that serves them (Content-Encoding); kept while newer
// than their file. Pictures and scene bundles (zips of pictures) are compressed already and left as they are.
const zlib = require('zlib');
const util = require('util');
const brotli = util.promisify(zlib.brotliCompress);
const gzip = util.promisify(zlib.gzip);
function compressedAlready(file) {
  if (file.endsWith('.png')) return true;
  const head = Buffer.alloc(4);
  const fd = fs.openSync(file, 'r');
  try { fs.readSync(fd, head, 0, 4, 0); } finally { fs.closeSync(fd); }
  return head.equals(Buffer.from([0x50, 0x4b, 0x03, 0x04]));
}

async function precompress(rel) {
  const file = path.join(site, rel);
  const st = fs.statSync(file);
  if (compressedAlready(file)) return st.size;
  let bytes = null;
  let sent = st.size;
  for (const [ext, pack] of [['.br', (b) => brotli(b, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length } })],
  ['.gz', (b) => gzip(b, { level: 9 })]]) {
    const out = file + ext;
    if (fs.existsSync(out) && fs.statSync(out).mtimeMs >= st.mtimeMs) {
      if (ext === '.br') sent = Math.min(sent, fs.statSync(out).size);
      continue;
    }
    bytes = bytes || fs.readFileSync(file);
    const packed = await pack(bytes);
    fs.rmSync(out, { force: true });
    if (packed.length > bytes.length * 0.95) continue;
    fs.writeFileSync(out, packed);
    if (ext === '.br') sent = Math.min(sent, packed.length);
  }
  return sent;
}

(async () => {
  const sizes = await Promise.all([...core, 'sw.js', ...bundles].map(async (f) => [f, await precompress(f)]));
  const sent = Object.fromEntries(sizes);
  const game = core.reduce((n, f) => n + fs.statSync(path.join(site, f)).size, 0);
  const gameSent = core.reduce((n, f) => n + sent[f], 0);
  console.log(`web: site ${site} ready (service worker ${version}; game files ${(game / 1048576).toFixed(2)} MB, ` +
    `${(gameSent / 1048576).toFixed(2)} MB compressed)`);
})().catch((e) => { console.error(`web: ${e.stack || e}`); process.exit(1); });
