// What the page benchmarks share: options, medians, building and serving the page, Chromium,
// and timing one step inside the page.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const uiDir = path.join(repoRoot, 'ui');
export const { chromium } = await import(path.join(uiDir, 'node_modules', 'playwright-core', 'index.mjs'));

/** The number given after `name` on the command line, or `dflt`. */
export function option(name, dflt) {
  const args = process.argv.slice(2);
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : dflt;
}

export const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

export function buildPage(outDir) {
  const run = spawnSync('npx', ['vite', 'build', '--logLevel', 'warn', '--outDir', outDir, '--emptyOutDir'], {
    cwd: uiDir,
    stdio: 'inherit',
  });
  if (run.status !== 0) throw new Error('vite build failed');
}

/** Serves the built page in `dir` on a free port of 127.0.0.1; `documents` maps paths to JSON text served as is. */
export function serve(dir, documents = {}) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml', '.woff2': 'font/woff2' };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    if (Object.hasOwn(documents, url.pathname)) {
      res.writeHead(200, { 'content-type': 'application/json' });
      res.end(documents[url.pathname]);
      return;
    }
    let file = path.join(dir, path.normalize(decodeURIComponent(url.pathname)));
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) file = path.join(dir, 'index.html');
    res.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export const launchChromium = () =>
  chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });

/** Runs `act` in the page and waits, frame by frame, until `done` holds; answers the milliseconds. */
export async function timed(page, act, done, arg) {
  return page.evaluate(
    async ({ act, done, arg }) => {
      const run = new Function('arg', act);
      const check = new Function('arg', done);
      const t0 = performance.now();
      run(arg);
      for (;;) {
        if (check(arg)) break;
        await new Promise((r) => requestAnimationFrame(() => r()));
        if (performance.now() - t0 > 30_000) throw new Error(`timed out waiting for: ${done}`);
      }
      document.body.getBoundingClientRect();
      return performance.now() - t0;
    },
    { act, done, arg },
  );
}

/** Waits until the page has nothing left to do: the browser calls back an idle callback. */
export function settled(page) {
  return page.evaluate(() => new Promise((resolve) => requestIdleCallback(() => resolve(), { timeout: 5000 })));
}

/** Page script: clicks the link whose href is `arg.href`. */
export const clickLink = `[...document.querySelectorAll('a')].find((a) => a.getAttribute('href') === arg.href).click();`;
