// The browser build in headless chromium, played with real touch events: the flow of
// spa-flow.txt (title screen, play, the building, the spa, a mask stroke, the shared picture,
// Escape as Back) must print the scenes and sounds belvaro-headless prints for the same script,
// with screenshots that look like its own; the shared picture goes to the Web Share API where the
// page has it, else it is downloaded; then a language picked in the title's popup must survive a
// reload, and a reload with the server gone must still start the game; a lost GL context must
// come back.
//   node flow.test.mjs BUILD_WEB_DIR BELVARO_HEADLESS OUT_DIR
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, layoutToPage, serve } from './browser.mjs';
import { png } from './pngs.mjs';

const [buildDir, headless, outDir] = process.argv.slice(2);
if (!buildDir || !headless || !outDir) {
  console.error('usage: node flow.test.mjs BUILD_WEB_DIR BELVARO_HEADLESS OUT_DIR');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const flowFile = path.join(here, 'spa-flow.txt');
const frame = 1 / 60;
// Game time the page may take for any one step; generous for a software renderer.
const stepTimeoutMs = 60000;
// Mean difference per colour channel (0..255) under which a browser shot looks like the headless
// runner's: both draw through GLES 2, but the page's frame is caught a little later, and text is
// rasterised by the browser's canvas instead of FreeType. They differ by well under 1 here; the
// spa's whole mask stroke is about 6, a transition caught half open 30.
const shotTolerance = 3;
const sharedName = 'Image_Save.png';
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures.push(what);
};

function eventLines(text) {
  return text.split('\n').map((line) => /^(\d+\.\d{3}) (.*)$/.exec(line)).filter(Boolean).map((m) => m[2]);
}
const scenes = (events) => events.filter((e) => e.startsWith('scene '));
const effectNames = (events) => [...new Set(events.filter((e) => e.startsWith('effect play '))
  .map((e) => e.replace(/ id=\d+$/, '')))];

const shareCalls = (events) => events.filter((e) => e.includes(' SaveImageAndroidJNI ')).length;
const headlessDir = path.join(outDir, 'headless');

function referenceEvents() {
  rmSync(headlessDir, { recursive: true, force: true });
  mkdirSync(headlessDir, { recursive: true });
  const out = execFileSync(headless, ['--script', flowFile, '--events', '--window', '1136x640', '--writable', 'writable'],
                           { cwd: headlessDir, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  return eventLines(out);
}

// Width and height from a PNG's header, or null when it is not a PNG.
function pngSize(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length < 24 || signature.some((b, i) => bytes[i] !== b)) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  return { width: view.getUint32(16), height: view.getUint32(20) };
}

// Mean absolute difference of two PNGs' colours, decoded by the page's browser; null when their
// sizes differ.
function meanDifference(page, a, b) {
  return page.evaluate(async (first, second) => {
    const pixels = async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await pixels(first), await pixels(second)];
    if (x.width !== y.width || x.height !== y.height) return null;
    let sum = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      for (let c = 0; c < 3; ++c) sum += Math.abs(x.data[i + c] - y.data[i + c]);
    }
    return sum / (x.width * x.height * 3);
  }, Buffer.from(a).toString('base64'), Buffer.from(b).toString('base64'));
}

// Pixels of a PNG within 8 of `rgb` in every channel, decoded by the page's browser.
function countColour(page, bytes, rgb) {
  return page.evaluate(async (base64, [r, g, b]) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([data], { type: 'image/png' }));
    const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let count = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (Math.abs(pixels[i] - r) <= 8 && Math.abs(pixels[i + 1] - g) <= 8 && Math.abs(pixels[i + 2] - b) <= 8) ++count;
    }
    return count;
  }, Buffer.from(bytes).toString('base64'), rgb);
}

// A Web Share API of the test's own: it keeps the first file shared, then goes away, so that the
// next share finds none and downloads.
function stubWebShare(page) {
  return page.evaluate(() => {
    const gone = () => {
      for (const name of ['share', 'canShare']) Object.defineProperty(navigator, name, { value: undefined, configurable: true });
    };
    Object.defineProperty(navigator, 'canShare', {
      configurable: true,
      value: (data) => Boolean(data && data.files && data.files.length === 1 && data.files[0] instanceof File),
    });
    Object.defineProperty(navigator, 'share', {
      configurable: true,
      value: async (data) => {
        gone();
        const file = data.files[0];
        const bytes = new Uint8Array(await file.arrayBuffer());
        let text = '';
        for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
        window.belvaroShared = { name: file.name, type: file.type, base64: btoa(text) };
      },
    });
  });
}

class GamePage {
  constructor(page) {
    this.page = page;
    this.events = [];
    this.logs = [];
    page.on('console', (message) => {
      const text = message.text();
      this.logs.push(text);
      const match = /^(\d+\.\d{3}) (.*)$/.exec(text);
      if (match) this.events.push(match[2]);
    });
    page.on('pageerror', (error) => { this.logs.push(`page error: ${error.message}`); check(false, `page error: ${error.message}`); });
  }

  // A phone's browser: sound waits for a tap (headless chromium lets it start at once), and
  // fullscreen and the orientation lock are answered as a browser that refuses both ('refuse') or
  // that goes fullscreen and cannot lock ('allow'); what was asked for is in belvaroScreenCalls.
  stubScreen(mode) {
    return this.page.evaluateOnNewDocument((allow) => {
      const Original = window.AudioContext;
      window.AudioContext = class extends Original {
        constructor(...args) { super(...args); this.suspend(); }
      };
      const calls = window.belvaroScreenCalls = [];
      Element.prototype.requestFullscreen = () => {
        calls.push('fullscreen');
        return allow ? Promise.resolve() : Promise.reject(new TypeError('Permissions check failed'));
      };
      ScreenOrientation.prototype.lock = (orientation) => {
        calls.push(`lock ${orientation}`);
        return Promise.reject(new DOMException('not here', 'NotSupportedError'));
      };
    }, mode === 'allow');
  }

  screenCalls() { return this.page.evaluate(() => window.belvaroScreenCalls.join(', ')); }

  async open(url) {
    this.events.length = 0;
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.Module && window.Module.calledRun && window.Module._belvaro_web_time,
                                    { timeout: stepTimeoutMs });
    // The sound veil, where the browser wants a gesture first, is tapped like a player would.
    this.veilShown = await this.page.$eval('#veil', (veil) => getComputedStyle(veil).display !== 'none');
    if (this.veilShown) await this.page.touchscreen.tap(20, 20);
  }

  gameTime() { return this.page.evaluate(() => window.Module._belvaro_web_time()); }

  async waitUntilGameTime(seconds) {
    await this.page.waitForFunction((t) => window.Module._belvaro_web_time() >= t - 1e-6,
                                    { timeout: stepTimeoutMs, polling: 'raf' }, seconds);
  }

  async waitFor(condition, timeoutMs = stepTimeoutMs) {
    const deadline = Date.now() + timeoutMs;
    while (Date.now() < deadline) {
      if (condition()) return true;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return false;
  }

  async waitForEvent(pattern) {
    await this.waitFor(() => this.events.some((e) => pattern.test(e)));
    return this.events.find((e) => pattern.test(e)) || null;
  }

  // Runs a belvaro-headless script in game time: waits until the game clock reaches each step.
  // `afterShot` maps a shot's file name to what to do in the page right after it.
  async play(scriptText, shotDir, afterShot = {}) {
    const viewport = this.page.viewport();
    const touch = this.page.touchscreen;
    let due = await this.gameTime();
    for (const raw of scriptText.split('\n')) {
      const line = raw.replace(/#.*/, '').trim();
      if (!line) continue;
      const [command, ...args] = line.split(/\s+/);
      const point = () => layoutToPage(viewport, Number(args[0]), Number(args[1]));
      // A finger's moves come as fast as a real one's, several to a frame where frames are slow;
      // every other step waits for its moment in game time, counted from the step before it, as
      // the headless runner counts (moves and the protocol's round trips may take longer here).
      if (command === 'move') {
        await new Promise((resolve) => setTimeout(resolve, 1000 / 60));
      } else {
        due = Math.max(due, await this.gameTime());
        await this.waitUntilGameTime(due);
      }
      switch (command) {
        case 'wait': due += Math.round(Number(args[0]) * 60) * frame; break;
        case 'tap': {
          const p = point();
          await touch.touchStart(p.x, p.y);
          await this.waitUntilGameTime(due + frame);
          await touch.touchEnd();
          due += 2 * frame;
          break;
        }
        case 'down': { const p = point(); await touch.touchStart(p.x, p.y); due += frame; break; }
        case 'move': { const p = point(); await touch.touchMove(p.x, p.y); due += frame; break; }
        case 'up': await touch.touchEnd(); due += frame; break;
        case 'back': await this.page.keyboard.press('Escape'); due += frame; break;
        case 'shot':
          await this.page.screenshot({ path: path.join(shotDir, args[0]) });
          if (afterShot[args[0]]) await afterShot[args[0]]();
          break;
        case 'quit': return;
        default: throw new Error(`the browser test cannot play "${line}"`);
      }
    }
  }
}

mkdirSync(outDir, { recursive: true });
const reference = referenceEvents();
const server = await serve(buildDir);
const { browser, close } = await launch();
try {
  const game = new GamePage(await browser.newPage());
  const downloads = path.join(outDir, 'downloads');
  rmSync(downloads, { recursive: true, force: true });
  mkdirSync(downloads, { recursive: true });
  await (await game.page.createCDPSession()).send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

  // --- The spa flow, against the headless runner's events for the same script, in a browser that
  // refuses fullscreen
  await game.stubScreen('refuse');
  await game.open(`${server.url}?events`);
  check(await game.waitForEvent(/^scene MainScreen$/) !== null, 'the title screen comes up');
  check(game.veilShown && await game.screenCalls() === 'fullscreen',
        `the veil's tap asks for fullscreen, and no lock once it is refused (${await game.screenCalls()})`);
  await stubWebShare(game.page);
  const shots = path.join(outDir, 'shots');
  mkdirSync(shots, { recursive: true });
  const started = Date.now();
  await game.play(readFileSync(flowFile, 'utf8'), shots);
  console.log(`web: the flow took ${((Date.now() - started) / 1000).toFixed(1)} s for ${(await game.gameTime()).toFixed(1)} s of game time`);
  // Console lines arrive a little after the frame that printed them.
  const expectedScenes = scenes(reference).length;
  await game.waitFor(() => scenes(game.events).length >= expectedScenes);
  const browserScenes = scenes(game.events);
  const referenceScenes = scenes(reference);
  check(JSON.stringify(browserScenes) === JSON.stringify(referenceScenes),
        `the scenes are the headless runner's: ${browserScenes.join(', ')}`);
  check(browserScenes.includes('scene Level_Screen') && browserScenes.includes('scene SpaView'),
        'play reaches the building, and the building the spa');
  const heard = effectNames(game.events);
  const missing = effectNames(reference).filter((name) => !heard.includes(name));
  check(missing.length === 0, `every sound of the headless run plays (missing: ${missing.join(', ') || 'none'})`);
  check(heard.includes('effect play "VERY NATURAL.mp3"'), 'the mask stroke finishes the mask');
  const afterBack = browserScenes.slice(browserScenes.lastIndexOf('scene SpaView') + 1);
  check(afterBack.at(-1) === 'scene Level_Screen', `Escape goes back one screen (${afterBack.join(', ')})`);

  // The shared picture: the page's share sheet got the first, the second was downloaded.
  check(shareCalls(game.events) === shareCalls(reference) && shareCalls(reference) === 2,
        `the share button reaches the host as in the headless run (${shareCalls(game.events)} times)`);
  const headlessPicture = readFileSync(path.join(headlessDir, 'writable', sharedName));
  const shared = await game.page.evaluate(() => window.belvaroShared || null);
  const sharedBytes = shared ? Buffer.from(shared.base64, 'base64') : Buffer.alloc(0);
  check(shared !== null && shared.name === sharedName && shared.type === 'image/png' &&
        JSON.stringify(pngSize(sharedBytes)) === JSON.stringify(pngSize(headlessPicture)),
        `the share sheet gets a ${JSON.stringify(pngSize(headlessPicture))} PNG named ${sharedName}` +
        ` (${shared ? `${shared.name}, ${shared.type}, ${JSON.stringify(pngSize(sharedBytes))}` : 'nothing'})`);
  const downloaded = path.join(downloads, sharedName);
  await game.waitFor(() => existsSync(downloaded));
  const downloadedSize = existsSync(downloaded) ? pngSize(readFileSync(downloaded)) : null;
  check(JSON.stringify(downloadedSize) === JSON.stringify(pngSize(headlessPicture)),
        `without the Web Share API the picture is downloaded as ${sharedName} (${JSON.stringify(downloadedSize)})`);

  const refused = game.logs.filter((line) => line.includes('image: cannot decode'));
  check(refused.length === 0, `every picture the game asks for decodes (${refused.join('; ') || 'none refused'})`);

  // The pictures look like the headless runner's: the shared one and the window shots.
  const compared = [];
  if (shared) compared.push([sharedName, sharedBytes, headlessPicture]);
  for (const shot of ['spa-start.png', 'spa-mask.png', 'after-back.png']) {
    compared.push([shot, readFileSync(path.join(shots, shot)), readFileSync(path.join(headlessDir, shot))]);
  }
  for (const [name, ours, theirs] of compared) {
    const difference = await meanDifference(game.page, ours, theirs);
    check(difference !== null && difference < shotTolerance,
          `${name} looks like the headless runner's (mean difference ${difference === null ? 'n/a' : difference.toFixed(1)})`);
  }

  await game.page.close();  // one game at a time on the software renderer

  // --- A particle list whose picture is embedded (gzip, base64) shows that picture: the building's
  // sky list is swapped for one of large opaque particles of a magenta picture no file has.
  const particles = new GamePage(await browser.newPage());
  await particles.open(`${server.url}?events`);
  check(await particles.waitForEvent(/^scene MainScreen$/) !== null, 'the title screen comes up for the particles');
  const magenta = png({ width: 8, height: 8, colorType: 2, depth: 8, rows: Array(8).fill([].concat(...Array(8).fill([255, 0, 255]))) });
  const swapped = await particles.page.evaluate((embedded) => {
    const file = '/res/SkyParticle.plist';
    let list = FS.readFile(file, { encoding: 'utf8' });
    const set = (key, value) => {
      const pattern = new RegExp(`(<key>${key}</key>\\s*)<(real|integer|string)>[^<]*</\\2>`);
      if (!pattern.test(list)) throw new Error(`${key} is not in the list`);
      list = list.replace(pattern, `$1${value}`);
    };
    set('textureFileName', '<string>embedded-only.png</string>');
    for (const key of ['startParticleSize', 'finishParticleSize']) set(key, '<real>48.0</real>');
    for (const key of ['startParticleSizeVariance', 'finishParticleSizeVariance', 'finishColorAlpha']) set(key, key === 'finishColorAlpha' ? '<real>1.0</real>' : '<real>0.0</real>');
    for (const key of ['startColorAlpha', 'finishColorGreen', 'finishColorBlue']) set(key, '<real>1.0</real>');
    set('emissionRate', '<real>60.0</real>');
    set('maxParticles', '<integer>120</integer>');
    list = list.replace('<key>textureFileName</key>', `<key>textureImageData</key>\n<string>${embedded}</string>\n<key>textureFileName</key>`);
    FS.writeFile(file, list);
    return true;
  }, gzipSync(magenta).toString('base64')).catch((error) => `${error.message}`);
  check(swapped === true, `the sky's particle list is swapped (${swapped})`);
  await particles.play('wait 1\ntap 767 263\nwait 3\nshot particles-embedded.png\n', shots);
  const magentaPixels = await countColour(particles.page, readFileSync(path.join(shots, 'particles-embedded.png')), [255, 0, 255]);
  const magentaBefore = await countColour(particles.page, readFileSync(path.join(headlessDir, 'after-back.png')), [255, 0, 255]);
  check(magentaPixels > 2000 && magentaBefore < 50,
        `the embedded picture shows in the building (${magentaPixels} magenta pixels, ${magentaBefore} without it)`);
  const unpackRefused = particles.logs.filter((line) => /particles|image: cannot decode/.test(line));
  check(unpackRefused.length === 0, `the embedded picture unpacks and decodes (${unpackRefused.join('; ') || 'no complaint'})`);
  await particles.page.close();

  // --- A language pick survives a reload
  const picker = new GamePage(await browser.newPage());
  await picker.stubScreen('allow');
  await picker.open(`${server.url}?events`);
  check(await picker.waitForEvent(/^scene MainScreen$/) !== null, 'the title screen comes up again');
  check(picker.veilShown && await picker.screenCalls() === 'fullscreen, lock landscape',
        `once fullscreen, the page asks for landscape; its refusal changes nothing (${await picker.screenCalls()})`);
  const saved = await picker.page.evaluate(() => window.Module.tarnel.savedSettings || 0);
  await picker.play('wait 1\ntap 148 700\ntap 605 393\nwait 0.5\n', shots);
  check(await picker.waitForEvent(/^setting MyMultiLanguageID 6$/) !== null, 'the pick is stored');
  await picker.page.waitForFunction((n) => (window.Module.tarnel.savedSettings || 0) > n,
                                    { timeout: stepTimeoutMs }, saved);
  await picker.open(`${server.url}?events`);
  const handedOver = await picker.waitForEvent(/call_multilang/);
  check(handedOver !== null && handedOver.endsWith('"6"'), `after a reload the pick is handed over: ${handedOver}`);

  // --- The GL context taken away and given back: the game draws on
  await picker.page.evaluate(() => {
    window.belvaroLoseContext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
    window.belvaroLoseContext.loseContext();
  });
  await picker.waitFor(() => picker.logs.some((line) => line.includes('web: the WebGL context was lost')));
  await picker.page.evaluate(() => window.belvaroLoseContext.restoreContext());
  check(await picker.waitFor(() => picker.logs.some((line) => line.includes('web: the WebGL context is back'))),
        'a lost GL context comes back');
  const restoredAt = await picker.gameTime();
  await picker.waitUntilGameTime(restoredAt + 0.5);
  await picker.page.screenshot({ path: path.join(shots, 'restored-title.png') });

  // --- The bulk of the files late, then missing: the splash waits for them (no file is opened
  // before it arrives), and a pack that never comes is said once, on the page and in the console.
  // Each in a browser context of its own, with no service worker to answer from its cache.
  const restDelayMs = 4000;
  const flakyAnswers = ['drop', 503];
  const withRestPack = async (answer) => {
    const context = await browser.createBrowserContext();
    const slow = new GamePage(await context.newPage());
    await slow.page.setCacheEnabled(false);
    await slow.page.setRequestInterception(true);
    slow.page.on('request', (request) => {
      if (!request.url().endsWith('/belvaro-rest.data')) request.continue();
      else if (answer === 'missing') request.respond({ status: 404, body: 'gone' });
      else if (answer === 'flaky' && flakyAnswers.length) {
        const next = flakyAnswers.shift();
        if (next === 'drop') request.abort('failed');
        else request.respond({ status: next, body: 'busy' });
      } else if (answer === 'flaky') request.continue();
      else setTimeout(() => request.continue(), restDelayMs);
    });
    await slow.open(`${server.url}?events`);
    return { slow, context };
  };
  const complaint = /^(tarnel|web): .*(cannot|could not)/;
  {
    const { slow, context } = await withRestPack('late');
    await slow.waitUntilGameTime(3.5);
    check(!slow.events.includes('scene MainScreen'), 'the splash stays while the rest of the files are on their way');
    check(await slow.waitForEvent(/^scene MainScreen$/) !== null, 'the title comes once they are in');
    await slow.play('wait 1\ntap 767 263\nwait 2\nshot late-pack-building.png\n', shots);
    check(await slow.waitForEvent(/^scene Level_Screen$/) !== null,
          `play leads on to the building (${slow.events.filter((e) => /^scene /.test(e)).join(', ')})`);
    const complaints = slow.logs.filter((line) => complaint.test(line));
    check(complaints.length === 0, `nothing was opened before it arrived (${complaints.join('; ') || 'no complaint'})`);
    await context.close();
  }
  {
    const { slow, context } = await withRestPack('missing');
    await slow.waitUntilGameTime(4);
    const complaints = slow.logs.filter((line) => complaint.test(line));
    check(complaints.length === 1 && /belvaro-rest\.data.*404/.test(complaints[0]), `a missing pack is said once (${complaints.join('; ')})`);
    check(!slow.events.includes('scene MainScreen'), 'without its files the title never opens');
    const problem = await slow.page.$eval('#problem', (element) => getComputedStyle(element).display !== 'none' && element.textContent);
    check(typeof problem === 'string' && problem.includes('could not load'), `the page says so (${problem})`);
    await context.close();
  }

  {
    // The network drops the first fetch and the server is busy for the second: the third brings it.
    const { slow, context } = await withRestPack('flaky');
    check(await slow.waitForEvent(/^scene MainScreen$/) !== null, 'the title comes after the pack is fetched again');
    const retries = slow.logs.filter((line) => /belvaro-rest\.data did not arrive .*trying again/.test(line));
    check(retries.length === 2, `each failed fetch is said once (${retries.join('; ')})`);
    const complaints = slow.logs.filter((line) => complaint.test(line));
    check(complaints.length === 0, `a fetch that comes through in the end is no failure (${complaints.join('; ') || 'none'})`);
    await context.close();
  }

  // --- With the server gone, a reload still starts the game from the service worker's copy
  const cached = await picker.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  check(cached, 'the service worker is active');
  await picker.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: stepTimeoutMs });
  server.stop();
  await picker.open(`${server.url}?events`);
  check(await picker.waitForEvent(/^scene MainScreen$/) !== null, 'with the network off the game still starts');
} finally {
  await close();
  server.stop();
}
if (failures.length) {
  console.log(`web: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('web: every check passed');
