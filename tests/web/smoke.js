#!/usr/bin/env node
// The browser smoke test of the web build: Debian's Chromium, headless, on a phone viewport with
// touch, against the page served on 127.0.0.1 by tools/web/serve.js. It plays the way a player does
// and saves a screenshot of every step:
//   1 a first visit on a slow phone line (1.6 Mbit/s, 150 ms) opens level 1 (a new player skips the
//     start screen): the compressed bytes before the first screen are counted, the loading bar must
//     move, the page must be accessible (canvas role and name, a polite status line, lang, zoom allowed)
//   2 a tap on the object the tutorial points at finds it (the items panel loses it)
//   3 a two-finger pinch zooms in; meanwhile the offline copy takes the bundles of the next levels
//   4 a reload keeps the level and the coins and shows the start screen; still, it draws on demand
//     (frames drawn per second over a few seconds, printed; more than a few a second fails)
//   5 a tap on Play opens level 1; Esc pauses (the still pause screen draws on demand too), Back
//     resumes, Back twice in quick succession too
//   6 with the server gone: the game starts from the service worker; Back on the start screen
//     leaves the page; back in it, the bot wins the level it was on and the next one offline; a
//     level whose bundle is not in the offline copy asks for the network instead of calling the
//     game damaged
//   7 on a phone with a notch and a home bar (emulated safe-area insets) the HUD keeps clear of them
//   8 on a desktop viewport a mouse click finds an object; a browser storage that is full is told to
//     the player and play goes on; on a connection that saves data no bundles are fetched ahead
// Usage: node tests/web/smoke.js [SITE_DIR] [OUT_DIR]   (defaults build-web, build-web-smoke)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { createServer } = require('../../tools/web/serve.js');

const site = path.resolve(process.argv[2] || 'build-web');
const out = path.resolve(process.argv[3] || 'build-web-smoke');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const FIRST_VISIT_GOAL = 3.5 * 1024 * 1024;
// A slow phone line: 1.6 Mbit/s down, 750 kbit/s up, 150 ms of latency.
const SLOW_LINE = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
// What the page's offline copy holds at most: the bundles of the level in play and the next three,
// and one more fetched on its own before the next level start trims it.
const MAX_CACHED_BUNDLES = 5;
const NOTCH = { top: 48, bottom: 34, left: 0, right: 0 };

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const failures = [];
let step = 0;
// The console's level of each line and the level the game's log gave it ("I ", "W ", ...).
const consoleLevels = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

function listen(server, port = 0) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server.address().port));
  });
}

async function launch(profile) {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--no-default-browser-check', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: 'new', args, protocolTimeout: 120000 });
}

async function openPage(browser, log) {
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
  page.on('console', (m) => {
    log.push(m.text());
    consoleLevels.push([m.type(), m.text().slice(0, 2)]);
  });
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  return page;
}

async function probe(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.calledRun || !Module._seekcozy_web_probe) return null;
    return JSON.parse(Module.UTF8ToString(Module._seekcozy_web_probe()));
  }).catch(() => null);
}

async function waitFor(page, what, test, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await probe(page);
    if (last && test(last)) return last;
    await sleep(250);
  }
  check(false, `${what} (last state: ${JSON.stringify(last)})`);
  return null;
}

// The state once the object to find has stopped moving on the screen (the camera's glide is over).
async function settled(page, state, seconds = 10) {
  const until = Date.now() + seconds * 1000;
  let last = state;
  while (Date.now() < until) {
    await sleep(400);
    const now = await probe(page);
    if (now && now.item && last && last.item && now.item.name === last.item.name &&
        Math.abs(now.item.x - last.item.x) < 4 && Math.abs(now.item.y - last.item.y) < 4) return now;
    last = now;
  }
  return last;
}

// A still screen draws a frame only when something on it changes: the frames drawn over a few seconds
// of it, per second. Frames still run (the game ticks on); `drawn` counts only those put on screen.
const IDLE_SECONDS = 3;
const IDLE_MAX_PER_SECOND = 10;
async function idleFramesPerSecond(page, figures, where) {
  const first = await probe(page);
  const started = Date.now();
  await sleep(IDLE_SECONDS * 1000);
  const last = await probe(page);
  const seconds = (Date.now() - started) / 1000;
  if (!check(first && last && last.screen === first.screen, `${where} stays put for ${IDLE_SECONDS} s`)) return;
  // The screen itself was drawn, so a count that stays at zero would be a probe that counts nothing.
  if (!check(first.drawn > 0, `the probe counts the frames drawn (${first.drawn} so far)`)) return;
  const drawn = (last.drawn - first.drawn) / seconds;
  const ticked = (last.frames - first.frames) / seconds;
  figures.push(`idle frames drawn per second on the ${where}: ${drawn.toFixed(1)} (${ticked.toFixed(0)} ticked)`);
  console.log(`     ${figures[figures.length - 1]}`);
  check(drawn <= IDLE_MAX_PER_SECOND,
    `the still ${where} draws on demand: ${drawn.toFixed(1)} frames/s (at most ${IDLE_MAX_PER_SECOND})`);
}

async function shot(page, name) {
  const file = path.join(out, `${String(++step).padStart(2, '0')}-${name}.png`);
  await page.screenshot({ path: file });
  console.log(`     screenshot ${file}`);
}

// Canvas pixels (what the game reports) to the page's CSS pixels (what touches use).
async function toCss(page, state, p) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  return { x: r.x + (p.x * r.w) / state.width, y: r.y + (p.y * r.h) / state.height };
}

// A finger's tap: down, a tenth of a second, up (a game that draws slowly still sees both).
async function tap(page, state, p) {
  const c = await toCss(page, state, p);
  const cdp = await page.target().createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: c.x, y: c.y, id: 1 }] });
  await sleep(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

async function pinchOut(page, cx, cy) {
  const cdp = await page.target().createCDPSession();
  const points = (d) => [{ x: cx - d, y: cy - d, id: 1 }, { x: cx + d, y: cy + d, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(30) });
  for (let i = 1; i <= 12; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(30 + i * 8) });
    await sleep(30);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The scene bundles in the service worker's cache (paths).
async function cachedBundles(page) {
  return page.evaluate(async () => {
    const out = [];
    for (const name of await caches.keys()) {
      if (!name.startsWith('seekcozy-')) continue;
      const cache = await caches.open(name);
      for (const r of await cache.keys()) if (r.url.includes('/bundles/')) out.push(new URL(r.url).pathname);
    }
    return out;
  }).catch(() => []);
}

// Every width the loading bar takes, from the page's first moment.
async function recordLoadingBar(page) {
  await page.evaluateOnNewDocument(() => {
    window.__bar = [];
    document.addEventListener('DOMContentLoaded', () => {
      const fill = document.getElementById('fill');
      if (!fill) return;
      new MutationObserver(() => window.__bar.push(parseFloat(fill.style.width) || 0))
        .observe(fill, { attributes: true, attributeFilter: ['style'] });
    });
  });
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no web build in ${site}: run ./run web`);
  const server = createServer(site);
  const port = await listen(server);
  const url = `http://127.0.0.1:${port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'seekcozy-smoke-'));
  const log = [];
  let browser = await launch(profile);
  let server2 = null;
  const figures = [];
  try {
    let page = await openPage(browser, log);
    await recordLoadingBar(page);

    // 1: first visit on a slow line. A new player goes straight into level 1, the tutorial level.
    const line = await page.target().createCDPSession();
    await line.send('Network.enable');
    await line.send('Network.emulateNetworkConditions', SLOW_LINE);
    const started = Date.now();
    await page.goto(url, { waitUntil: 'load', timeout: 120000 });
    let s = await waitFor(page, 'the first screen is drawn', (st) => st.frames > 0, 120);
    if (!s) return;
    const firstScreen = (Date.now() - started) / 1000;
    const gameBytes = server.bytesSent;
    await line.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await line.detach();
    figures.push(`first visit: ${(gameBytes / 1048576).toFixed(2)} MB (compressed) before the first screen, ` +
      `drawn after ${firstScreen.toFixed(1)} s at 1.6 Mbit/s with 150 ms latency`);
    console.log(`     ${figures[figures.length - 1]}`);
    for (const [f, n] of Object.entries(server.bytesByPath)) console.log(`       ${f}: ${(n / 1024).toFixed(0)} KB`);
    check(gameBytes <= FIRST_VISIT_GOAL, `first visit within ${FIRST_VISIT_GOAL / 1048576} MB`);
    const bar = await page.evaluate(() => window.__bar || []);
    const rising = bar.every((v, i) => i === 0 || v >= bar[i - 1]);
    // It moves while the bytes come in (below 85 %), not only at the end.
    check(bar.filter((v) => v > 0 && v < 85).length >= 5 && rising && bar[bar.length - 1] === 100,
      `the loading bar moved: ${bar.length} steps, ${[...new Set(bar)].slice(0, 12).join(', ')}… up to ${bar[bar.length - 1]} %`);
    const a11y = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const st = document.getElementById('status');
      const vp = document.querySelector('meta[name=viewport]').content;
      return { role: c.getAttribute('role'), name: c.getAttribute('aria-label') || '', live: st.getAttribute('aria-live'),
        statusRole: st.getAttribute('role'), lang: document.documentElement.lang, viewport: vp,
        touch: getComputedStyle(c).touchAction, bodyTouch: getComputedStyle(document.body).touchAction };
    });
    check(a11y.role === 'application' && a11y.name.length > 0 && a11y.live === 'polite' && a11y.statusRole === 'status',
      `the canvas is an application named "${a11y.name}", the status line a polite live region`);
    check(a11y.lang === 'en', `<html lang="${a11y.lang}"> follows the game's language (English)`);
    check(!/user-scalable\s*=\s*no|maximum-scale\s*=\s*1(\D|$)/.test(a11y.viewport) && a11y.touch === 'none' && a11y.bodyTouch !== 'none',
      `the page may be zoomed ("${a11y.viewport}"); the canvas keeps its touches (touch-action ${a11y.touch})`);

    // The game's log lines reach the console at their own level.
    const wanted = { 'D ': 'debug', 'I ': 'info', 'W ': 'warn', 'E ': 'error' };
    const tagged = consoleLevels.filter(([, tag]) => wanted[tag]);
    const wrong = tagged.filter(([type, tag]) => wanted[tag] !== type);
    check(tagged.some(([, t]) => t === 'I ') && tagged.some(([, t]) => t === 'W ') && wrong.length === 0,
      `console levels follow the log's: ${tagged.length} lines, ${wrong.length} at another level`);

    s = await waitFor(page, 'a first visit opens level 1', (st) => st.screen === 'level' && st.item, 90);
    if (!s) return;
    check(s.level === 1, `level ${s.level} open after ${((Date.now() - started) / 1000).toFixed(1)} s`);
    // The level's opening runs first (the camera glides over the scene); the tutorial's hand shows
    // once it takes taps.
    s = await waitFor(page, "the tutorial's hand shows", (st) => st.hand && st.item, 30);
    if (!s) return;
    s = await settled(page, s);
    await shot(page, 'first-visit-level-1');

    // 2: the object the tutorial points at is found by a tap; the items panel loses it.
    const target = s.item.name;
    const handOff = s.hand ? Math.hypot(s.hand.x - s.item.x, s.hand.y - s.item.y) : Infinity;
    check(handOff < 0.2 * s.width, `the tutorial's hand points at "${target}" (${Math.round(handOff)} px off)`);
    // As a player would, a tap that came too early (a frame still animating the opening) is repeated.
    const found = (st) => st && Array.isArray(st.items) && !st.items.includes(target);
    for (let attempt = 1; attempt <= 3 && !found(s); attempt++) {
      await tap(page, s, s.item);
      const until = Date.now() + 4000;
      let now = await probe(page);
      while (Date.now() < until && !found(now)) { await sleep(200); now = await probe(page); }
      if (!found(now)) {
        console.log(`     tap ${attempt} on "${target}" at ${s.item.x},${s.item.y} did not find it yet`);
        now = await settled(page, now);
        if (now.item && now.item.name === target) s = now;
      } else {
        s = now;
      }
    }
    if (!check(found(s), `a tap on "${target}" finds it`)) return;
    check(true, `"${target}" found (${s.itemsLeft} left)`);
    await sleep(1200);
    await shot(page, 'object-found');

    // 3: a pinch zooms in.
    s = await probe(page);
    const zoomBefore = s.zoom;
    await pinchOut(page, PHONE.width / 2, PHONE.height / 2);
    s = await waitFor(page, 'a two-finger pinch zooms in', (st) => st.zoom < zoomBefore * 0.95, 5);
    if (!s) return;
    check(true, `pinch zoomed from ${zoomBefore.toFixed(1)} to ${s.zoom.toFixed(1)}`);
    await sleep(500);
    await shot(page, 'pinch-zoom');

    // Meanwhile the offline copy has taken the bundles of level 1 and of the three after it.
    let bundles = [];
    for (const until = Date.now() + 60000; Date.now() < until; await sleep(500)) {
      bundles = await cachedBundles(page);
      if (bundles.length >= 4) break;
    }
    check(bundles.length >= 4 && bundles.length <= MAX_CACHED_BUNDLES,
      `the offline copy holds the bundles of levels 1-4: ${bundles.map((b) => path.basename(b)).join(', ')}`);
    const perLevel = bundles.map((b) => `${path.basename(b)} ${((server.bytesByPath[b] || 0) / 1048576).toFixed(2)} MB`);
    figures.push(`bytes of each level's bundle: ${perLevel.join(', ')}`);
    console.log(`     ${figures[figures.length - 1]}`);

    // 4: a reload keeps the level and the coins, and brings the start screen (the level in progress
    // waits behind Play).
    const kept = { level: s.level, coins: s.coins, items: JSON.stringify(s.items) };
    await sleep(1500); // the saves after the find reach the browser's storage
    await page.reload({ waitUntil: 'load' });
    s = await waitFor(page, 'the start screen is reached after a reload', (st) => st.screen === 'start' && st.play, 90);
    if (!s) return;
    check(s.level === kept.level && s.coins === kept.coins,
      `reload kept level ${kept.level} and ${kept.coins} coins (now level ${s.level}, ${s.coins} coins)`);
    await sleep(800);
    await shot(page, 'start-screen-after-reload');
    await idleFramesPerSecond(page, figures, 'start screen');

    // 5: Play opens level 1 again.
    await tap(page, s, s.play);
    s = await waitFor(page, 'a tap on Play opens level 1', (st) => st.screen === 'level' && st.item, 60);
    if (!s) return;
    check(s.level === 1 && JSON.stringify(s.items) === kept.items,
      `Play opened level ${s.level} as it was left (looking for ${s.items.join(', ')}; before the reload ${kept.items})`);
    await sleep(2000);
    await shot(page, 'level-1-after-play');

    // Esc (a desktop's back) pauses the level, the browser's back gesture resumes it.
    await page.keyboard.press('Escape');
    s = await waitFor(page, 'Esc opens the pause screen', (st) => st.screen === 'pause', 10);
    if (s) {
      await sleep(800);
      await shot(page, 'pause-by-esc');
      await idleFramesPerSecond(page, figures, 'pause screen');
      await page.evaluate(() => history.back());
      s = await waitFor(page, 'the back gesture closes the pause screen', (st) => st.screen === 'level', 10);
      if (s) check(true, 'Esc paused, back resumed');
      check(await page.evaluate(() => location.pathname === '/'), 'back stays on the page');
    }
    // Back, Back in quick succession: paused, then resumed (the second one is not lost while the pause
    // screen opens).
    await sleep(1000);
    await page.evaluate(() => history.back());
    await sleep(150);
    await page.evaluate(() => history.back());
    await sleep(2500);
    s = await probe(page);
    check(s && s.screen === 'level' && (await page.evaluate(() => location.pathname === '/')),
      `a quick second Back after a pause resumes the level (now "${s && s.screen}")`);

    // 6: the network cut: the server goes away, the service worker starts the game.
    const controlled = await page.evaluate(() => !!(navigator.serviceWorker && navigator.serviceWorker.controller));
    check(controlled, 'the page is controlled by the service worker');
    await sleep(1500); // the level's progress reaches the browser's storage
    await new Promise((r) => { server.close(r); server.closeAllConnections && server.closeAllConnections(); });
    await page.reload({ waitUntil: 'load' });
    s = await waitFor(page, 'the game starts offline from the service worker', (st) => st.screen === 'start' && st.play, 90);
    if (!s) return;
    check(true, `offline start reached the ${s.screen} screen`);
    await shot(page, 'offline-start');
    // Back on the start screen leaves the game as the browser's back does: out of the page.
    await sleep(500);
    await page.evaluate(() => history.back());
    for (const until = Date.now() + 5000; Date.now() < until && page.url().startsWith(url); ) await sleep(200);
    check(!page.url().startsWith(url), `Back on the start screen left the page (now at ${page.url()})`);

    // Back in the page, the bot plays on from the level in progress: it wins level 1 and level 2
    // with their bundles from the offline copy. The bot does not win every layout at its first try
    // (it can run out of time on one object), and a lost level comes back with another layout: it
    // has five levels' worth of tries and the time for them.
    await page.goto(`${url}?arg=--autoplay&arg=5&arg=--seed&arg=1`, { waitUntil: 'load' });
    const a = await waitFor(page, 'the bot starts offline', (st) => st.frames > 0, 60);
    const from = Date.now();
    s = await waitFor(page, 'offline, the bot wins level 1 and level 2', (st) => st.level >= 3 && st.screen === 'level', 330);
    if (s && a) {
      const seconds = (Date.now() - from) / 1000;
      const frames = s.frames - a.frames;
      const avg = frames > 0 ? (s.frameMs * s.frames - a.frameMs * a.frames) / frames : NaN;
      check(true, `offline, the bot won levels 1 and 2 in ${seconds.toFixed(0)} s and is playing level ${s.level}`);
      console.log(`     frame time: ${avg.toFixed(2)} ms of game work per frame on average over ${frames} frames ` +
        `(${(frames / seconds).toFixed(1)} frames/s shown) (headless Chromium, software GL)`);
      bundles = await cachedBundles(page);
      check(bundles.length <= MAX_CACHED_BUNDLES, `the offline copy keeps ${bundles.length} bundles (at most ${MAX_CACHED_BUNDLES})`);
      await shot(page, 'offline-level-3');
    }
    // A level whose bundle is not at hand offline asks for the network (never "damaged, reinstall").
    await page.evaluate(async () => {
      for (const name of await caches.keys()) {
        const cache = await caches.open(name);
        for (const r of await cache.keys()) if (r.url.includes('/bundles/')) await cache.delete(r);
      }
    });
    await page.goto(url, { waitUntil: 'load' });
    s = await waitFor(page, 'the start screen offline', (st) => st.screen === 'start' && st.play, 60);
    if (s) {
      await sleep(800); // the start screen has come in and takes taps, as after the reload above
      await tap(page, s, s.play);
      s = await waitFor(page, 'a level without its bundle offline asks for the network',
        (st) => st.popup === 'CheckInternetWarningScreen' || st.popup === 'LoadErrorScreen', 60);
      if (s) check(s.popup === 'CheckInternetWarningScreen', `offline without the bundle: the ${s.popup} shows`);
      await sleep(800);
      await shot(page, 'offline-no-bundle');
    }
    await browser.close();
    browser = null;

    // 7 and 8 on a fresh profile, with the server back.
    server2 = createServer(site);
    const port2 = await listen(server2);
    const profile2 = fs.mkdtempSync(path.join(os.tmpdir(), 'seekcozy-smoke-'));
    browser = await launch(profile2);
    // A browser without WebAssembly gets a clear message instead of a blank page.
    {
      const plain = await browser.newPage();
      await plain.evaluateOnNewDocument(() => { delete window.WebAssembly; });
      await plain.goto(`http://127.0.0.1:${port2}/`, { waitUntil: 'load' });
      const text = await plain.evaluate(() => document.getElementById('status').textContent);
      check(/no WebAssembly/.test(text), `without WebAssembly the page says: "${text}"`);
      await plain.close();
    }

    // 7: a phone with a notch and a home bar: the page passes the insets, the HUD keeps out of them.
    {
      const notched = await openPage(browser, log);
      const cdp = await notched.target().createCDPSession();
      let emulated = true;
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: NOTCH }).catch(() => { emulated = false; });
      if (!emulated) {
        // An older Chromium: the page's own measure of env(safe-area-inset-*) is given the same insets.
        await notched.evaluateOnNewDocument((n) => {
          document.addEventListener('DOMContentLoaded', () => {
            const st = document.createElement('style');
            st.textContent = `#safe { top: ${n.top}px !important; bottom: ${n.bottom}px !important; }`;
            document.head.appendChild(st);
          });
        }, NOTCH);
      }
      await notched.goto(`http://127.0.0.1:${port2}/`, { waitUntil: 'load' });
      const n = await waitFor(notched, 'level 1 opens on the notched phone', (st) => st.screen === 'level' && st.hud && st.hud.top && st.hud.bottom, 90);
      if (n) {
        await sleep(1500);
        const st = await probe(notched);
        const dpr = st.height / PHONE.height;
        const top = Math.round(NOTCH.top * dpr), bottom = Math.round(NOTCH.bottom * dpr);
        const h = st.hud;
        check(Math.abs(st.safe.top - top) <= 2 && Math.abs(st.safe.bottom - bottom) <= 2,
          `the game got the insets${emulated ? '' : ' (page-side stand-in)'}: top ${st.safe.top} px, bottom ${st.safe.bottom} px (expected ${top}, ${bottom})`);
        const clear = (r) => r && r.y >= top - 1 && r.y + r.h <= st.height - bottom + 1;
        check(clear(h.top) && clear(h.bottom) && clear(h.items),
          `the HUD keeps clear of the notch and the home bar: top bar y ${h.top.y}-${h.top.y + h.top.h}, ` +
          `bottom bar y ${h.bottom.y}-${h.bottom.y + h.bottom.h}, items panel y ${h.items ? `${h.items.y}-${h.items.y + h.items.h}` : '?'} ` +
          `of ${st.height} (safe ${top}-${st.height - bottom})`);
        await shot(notched, 'notched-phone');
      }
      await cdp.detach();
      await notched.close();
    }

    // 8: on a desktop browser the mouse is a finger, and the game stands in a portrait column.
    {
      const context = await browser.createBrowserContext();
      const desk = await context.newPage();
      await desk.setViewport({ width: 1280, height: 800 });
      // This browser's storage is full: the quick copy of the saved data cannot be written. And its
      // connection saves data: no bundles are fetched ahead.
      await desk.evaluateOnNewDocument(() => {
        Object.defineProperty(navigator, 'connection', { value: { saveData: true }, configurable: true });
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function (key, value) {
          if (String(key).startsWith('seekcozy:')) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          return setItem.call(this, key, value);
        };
        // What the page's notice line has said.
        window.__notices = [];
        document.addEventListener('DOMContentLoaded', () => {
          const n = document.getElementById('notice');
          if (n) new MutationObserver(() => { if (n.style.display === 'block') window.__notices.push(n.textContent); })
            .observe(n, { attributes: true, attributeFilter: ['style'] });
        });
      });
      desk.on('console', (m) => log.push(m.text()));
      await desk.goto(`http://127.0.0.1:${port2}/`, { waitUntil: 'load' });
      let d = await waitFor(desk, 'level 1 opens on a desktop browser', (st) => st.screen === 'level' && st.hand && st.item, 90);
      if (d) {
        d = await settled(desk, d);
        const c = await toCss(desk, d, d.item);
        const target = d.item.name;
        await desk.mouse.move(c.x, c.y);
        await desk.mouse.down();
        await sleep(100);
        await desk.mouse.up();
        d = await waitFor(desk, `a mouse click on "${target}" finds it`, (st) => Array.isArray(st.items) && !st.items.includes(target), 10);
        if (d) check(d.width < d.height, `a click found "${target}"; the canvas is a ${d.width}×${d.height} portrait column`);
        const notice = (await desk.evaluate(() => window.__notices || [])).join(' | ');
        check(/no room left/.test(notice) && !!d, `with the storage full the player is told ("${notice}") and play goes on`);
        const ready = await desk.evaluate(() => navigator.serviceWorker.ready.then((r) => !!r.active));
        await sleep(6000);
        const ahead = await cachedBundles(desk);
        check(ready && ahead.length <= 1, `on a connection that saves data nothing is fetched ahead (${ahead.length} bundles kept)`);
        await sleep(800);
        await shot(desk, 'desktop-mouse');
      }
      await context.close();
    }
    await browser.close();
    browser = null;
    fs.rmSync(profile2, { recursive: true, force: true });
  } finally {
    if (browser) await browser.close();
    server.close();
    if (server2) server2.close();
    fs.writeFileSync(path.join(out, 'console.txt'), log.join('\n') + '\n');
    fs.writeFileSync(path.join(out, 'figures.txt'), figures.join('\n') + '\n');
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(failures.length ? `web smoke: ${failures.length} failed` : 'web smoke: all steps passed');
  process.exit(failures.length ? 1 : 0);
}, (e) => {
  console.error(`web smoke: ${e.stack || e}`);
  process.exit(1);
});
