#!/usr/bin/env node
// The browser smoke test of the web build: Debian's Chromium, headless, on a phone viewport with
// touch, against the page served on 127.0.0.1. It plays the way a player does and saves a screenshot
// of every step:
//   1 a first visit opens level 1 (a new player skips the start screen; the bytes downloaded are counted)
//   2 a tap on the object the tutorial points at finds it (the items panel loses it)
//   3 a two-finger pinch zooms in
//   4 a reload keeps the level and the coins and shows the start screen
//   5 a tap on Play opens level 1
//   6 with the server gone, the next load starts from the service worker, and level 1 still opens
//   7 on a desktop viewport a mouse click finds an object; then 30 seconds of automated play, for the
//     average frame time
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
const FIRST_VISIT_GOAL = 8 * 1024 * 1024;

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const failures = [];
let step = 0;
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
  page.on('console', (m) => log.push(m.text()));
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

async function main() {
  if (!fs.existsSync(path.join(site, 'seekcozy.wasm'))) throw new Error(`no web build in ${site}: run ./run web`);
  const server = createServer(site);
  const port = await listen(server);
  const url = `http://127.0.0.1:${port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'seekcozy-smoke-'));
  const log = [];
  let browser = await launch(profile);
  try {
    let page = await openPage(browser, log);

    // 1: first visit. A new player goes straight into level 1, the tutorial level.
    const started = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    let s = await waitFor(page, 'the first screen is drawn', (st) => st.frames > 0, 90);
    if (!s) return;
    const gameBytes = server.bytesSent;
    s = await waitFor(page, 'a first visit opens level 1', (st) => st.screen === 'level' && st.item, 90);
    if (!s) return;
    check(s.level === 1, `level ${s.level} open after ${((Date.now() - started) / 1000).toFixed(1)} s`);
    console.log(`     first visit: ${(gameBytes / 1048576).toFixed(2)} MB downloaded before the first screen, ` +
      `${(server.bytesSent / 1048576).toFixed(2)} MB with level 1's scene (goal ${FIRST_VISIT_GOAL / 1048576} MB)`);
    check(gameBytes <= FIRST_VISIT_GOAL, 'first visit within 8 MB');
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
      await page.evaluate(() => history.back());
      s = await waitFor(page, 'the back gesture closes the pause screen', (st) => st.screen === 'level', 10);
      if (s) check(true, 'Esc paused, back resumed');
      check(await page.evaluate(() => location.pathname === '/'), 'back stays on the page');
    }

    // 6: the network cut: the server goes away, the service worker starts the game.
    const controlled = await page.evaluate(() => !!(navigator.serviceWorker && navigator.serviceWorker.controller));
    check(controlled, 'the page is controlled by the service worker');
    await new Promise((r) => { server.close(r); server.closeAllConnections && server.closeAllConnections(); });
    await page.reload({ waitUntil: 'load' });
    s = await waitFor(page, 'the game starts offline from the service worker', (st) => st.screen === 'start' && st.play, 90);
    if (s) {
      check(true, `offline start reached the ${s.screen} screen`);
      await shot(page, 'offline-start');
      // The scene bundle comes from the service worker's cache too.
      await tap(page, s, s.play);
      s = await waitFor(page, 'level 1 opens offline', (st) => st.screen === 'level' && st.item, 60);
      if (s) check(true, `offline, Play opened level ${s.level} (${s.itemsLeft} objects left)`);
      await sleep(1500);
      await shot(page, 'offline-level');
    }
    await browser.close();
    browser = null;

    // 7: a 30-second automated level on a fresh profile, for the frame time.
    const server2 = createServer(site);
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

    // On a desktop browser the mouse is a finger, and the game stands in a portrait column.
    {
      const context = await browser.createBrowserContext();
      const desk = await context.newPage();
      await desk.setViewport({ width: 1280, height: 800 });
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
        await sleep(800);
        await shot(desk, 'desktop-mouse');
      }
      await context.close();
    }

    page = await openPage(browser, log);
    await page.goto(`http://127.0.0.1:${port2}/?arg=--autoplay&arg=3&arg=--seed&arg=1`, { waitUntil: 'load' });
    const a = await waitFor(page, 'the automated level starts', (st) => st.screen === 'level' && st.item, 90);
    if (a) {
      const from = Date.now();
      await sleep(30000);
      const b = await probe(page);
      const seconds = (Date.now() - from) / 1000;
      const frames = b.frames - a.frames;
      const avg = frames > 0 ? (b.frameMs * b.frames - a.frameMs * a.frames) / frames : NaN;
      console.log(`     frame time: ${avg.toFixed(2)} ms of game work per frame on average over ${frames} frames ` +
        `(${(frames / seconds).toFixed(1)} frames/s shown) in ${seconds.toFixed(0)} s of automated play ` +
        `(headless Chromium, software GL)`);
      check(frames > 0, 'the automated level ran');
      // The bot started a fresh player on level 1: in 30 s it has won it and moved on.
      check(b.level > a.level, `the bot won level ${a.level} in the browser (now on level ${b.level})`);
      await shot(page, 'automated-level');
    }
    await browser.close();
    browser = null;
    server2.close();
    fs.rmSync(profile2, { recursive: true, force: true });
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.writeFileSync(path.join(out, 'console.txt'), log.join('\n') + '\n');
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
