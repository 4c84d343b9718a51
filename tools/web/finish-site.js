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

const core = ['index.html', 'manifest.webmanifest', 'seekcozy.js', 'seekcozy.wasm', 'seekcozy.data',
  'icons/icon-192.png', 'icons/icon-512.png'];
const hash = crypto.createHash('sha256');
for (const f of core) hash.update(fs.readFileSync(path.join(site, f)));
const version = hash.digest('hex').slice(0, 16);
const sw = fs.readFileSync(path.join(page, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@CORE@', JSON.stringify(['./', ...core]));
fs.writeFileSync(path.join(site, 'sw.js'), sw);
const bytes = core.reduce((n, f) => n + fs.statSync(path.join(site, f)).size, 0);
console.log(`web: site ${site} ready (service worker ${version}; game files ${(bytes / 1048576).toFixed(2)} MB)`);
