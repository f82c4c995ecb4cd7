// Shared pieces of the browser tests: serving the build, launching Debian's chromium
// headless with software WebGL, and the game's layout space in page coordinates.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  console.error('web tests: puppeteer-core is missing; run "npm ci" in tests/web');
  process.exit(1);
}

// python3 -m http.server on a free port of 127.0.0.1; resolves to {url, stop}.
export function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    let text = '';
    const timer = setTimeout(() => { server.kill(); reject(new Error('http.server did not start')); }, 10000);
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /port (\d+)/.exec(text);
      if (match) {
        clearTimeout(timer);
        resolve({ url: `http://127.0.0.1:${match[1]}/`, stop: () => server.kill() });
      }
    });
    server.on('exit', (code) => { clearTimeout(timer); reject(new Error(`http.server ended (${code})`)); });
  });
}

export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'belvaro-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    `--user-data-dir=${profile}`, '--window-size=1136,640',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.BELVARO_CHROMIUM || '/usr/bin/chromium',
    headless: true, args, defaultViewport: { width: 1136, height: 640, hasTouch: true }, protocolTimeout: 120000,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A point of the 1024 x 768 layout space (y up) in CSS pixels of a page of this viewport.
export function layoutToPage(viewport, x, y) {
  return { x: (x * viewport.width) / 1024, y: viewport.height - (y * viewport.height) / 768 };
}
