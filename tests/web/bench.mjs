// The browser build's numbers in headless chromium (software WebGL), as one summary line:
// navigation to the game's first frame and to the title screen's, frame time in the spa while a
// finger paints, and what is downloaded (each file once; wasm + the game's js and the picture
// decoder's also gzip-compressed, as a server that compresses would send them). Goals here: the
// first frame <= 3 s (the splash then shows for the 2 s the game gives it, so the title comes 2 s
// later by design), wasm + js <= 3 MB compressed. A measurement, never a pass or fail on a number.
//   node bench.mjs BUILD_WEB_DIR [--quick]     (--quick: a short paint, to check the bench runs)
import { existsSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, layoutToPage, serve } from './browser.mjs';

const buildDir = process.argv[2];
if (!buildDir) {
  console.error('usage: node bench.mjs BUILD_WEB_DIR [--quick]');
  process.exit(2);
}
const paintMs = process.argv.includes('--quick') ? 500 : 3000;
const server = await serve(buildDir);
const { browser, close } = await launch();
try {
  const page = await browser.newPage();
  // Stamps, in the page's own clock (0 = navigation start), of the first frame after a scene line.
  await page.evaluateOnNewDocument(() => {
    window.belvaroStamps = {};
    const log = console.log.bind(console);
    console.log = (...args) => {
      const match = /^\d+\.\d{3} scene (\w+)$/.exec(String(args[0]));
      if (match && !(match[1] in window.belvaroStamps)) {
        const scene = match[1];
        requestAnimationFrame(() => { window.belvaroStamps[scene] = performance.now(); });
      }
      log(...args);
    };
  });
  // What the page downloads, each file once: the service worker fetching the same files again for
  // its cache is not a second download. A file the page then gets from that copy (the second pack,
  // asked for after the worker's own fetch) counts once at its size.
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const urls = new Map();
  const counted = new Map();
  cdp.on('Network.requestWillBeSent', (event) => urls.set(event.requestId, event.request.url));
  cdp.on('Network.responseReceived', (event) => {
    if (!event.response.fromServiceWorker && !event.response.fromDiskCache) return;
    const url = urls.get(event.requestId);
    urls.delete(event.requestId);
    const file = path.join(buildDir, new URL(url).pathname);
    if (!counted.has(url) && !url.endsWith('/') && existsSync(file)) counted.set(url, statSync(file).size);
  });
  cdp.on('Network.loadingFinished', (event) => {
    const url = urls.get(event.requestId);
    if (url && !counted.has(url)) counted.set(url, event.encodedDataLength);
  });

  await page.goto(`${server.url}?events`);
  const stamp = (scene) => page.waitForFunction((s) => window.belvaroStamps[s], { timeout: 120000 }, scene)
    .then((handle) => handle.jsonValue());
  const firstFrame = await stamp('SplashScreen');
  const title = await stamp('MainScreen');
  if (await page.$eval('#veil', (veil) => getComputedStyle(veil).display !== 'none')) await page.touchscreen.tap(20, 20);

  const viewport = page.viewport();
  const tap = async (x, y) => { const p = layoutToPage(viewport, x, y); await page.touchscreen.tap(p.x, p.y); };
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await tap(767, 263);
  await stamp('Level_Screen');
  await new Promise((resolve) => setTimeout(resolve, 500));
  await tap(409, 607);
  await stamp('SpaView');
  await new Promise((resolve) => setTimeout(resolve, 3500));

  // A finger on the brush, then back and forth over the face while frames are timed.
  const start = layoutToPage(viewport, 254, 147);
  await page.touchscreen.touchStart(start.x, start.y);
  const timing = page.evaluate((ms) => new Promise((resolve) => {
    const intervals = [];
    let last = performance.now();
    const end = last + ms;
    const step = (now) => {
      intervals.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(step); else resolve(intervals);
    };
    requestAnimationFrame(step);
  }), paintMs);
  let done = false;
  timing.then(() => { done = true; });
  for (let i = 0; !done; ++i) {
    const t = (i % 60) / 60;
    const p = layoutToPage(viewport, 330 + 360 * (t < 0.5 ? t * 2 : 2 - t * 2), 300 + 150 * Math.sin(i / 7));
    await page.touchscreen.touchMove(p.x, p.y);
  }
  await page.touchscreen.touchEnd();
  const intervals = (await timing).sort((a, b) => a - b);
  const mean = intervals.reduce((sum, v) => sum + v, 0) / intervals.length;
  const p95 = intervals[Math.floor(intervals.length * 0.95)];

  const size = (name) => readFileSync(path.join(buildDir, name));
  const code = Buffer.concat([size('belvaro.wasm'), size('belvaro.js'), size('tarnel_codec.js')]);
  const downloaded = [...counted.values()].reduce((sum, bytes) => sum + bytes, 0);
  const mb = (bytes) => (bytes / 1e6).toFixed(2);
  console.log(`web bench: first frame ${(firstFrame / 1000).toFixed(2)} s (goal 3 s), title ${(title / 1000).toFixed(2)} s` +
              ` (after the splash's 2 s), spa stroke frame ${mean.toFixed(1)} ms mean / ${p95.toFixed(1)} ms p95` +
              ` over ${intervals.length} frames, downloaded ${mb(downloaded)} MB in ${counted.size} files,` +
              ` wasm+js ${mb(code.length)} MB (${mb(gzipSync(code, { level: 9 }).length)} MB gzip, goal 3 MB)`);
} finally {
  await close();
  server.stop();
}
