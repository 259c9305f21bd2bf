#!/usr/bin/env node
// Activity pages benchmark: node bench/ui/run.mjs [--entries 5000] [--projects 100] [--runs 3]
//
// Builds the page, serves it, and opens it in Chromium (/usr/bin/chromium) with a scripted host
// bridge that answers a made-up journal of --entries entries over --projects projects. Measures,
// in the same run:
//   floor    : inserting --entries plain list items with the same titles into the page and
//              laying them out (the least any page that shows every entry must do);
//   feed     : opening the activity feed until its timeline shows (it draws the rows near the
//              visible area first and the rest as they are scrolled to; the rows drawn are counted);
//   chat     : opening the conversations page until the list and the first conversation show;
//   terminal : switching to the terminal grid until every window is there; counts the windows
//              that hold their text (only those near the visible area should);
//   key-feed, key-chat : one keystroke in the search field until the page has updated.
// Each figure is the median of --runs runs; prints the figures and their ratios to the floor.
// Targets: feed and chat <= 300 ms, terminal <= 500 ms, a keystroke <= 50 ms.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { installFakeBridge } from './fakeBridge.mjs';
import { makeDocument, makeJournal } from './journal.mjs';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const uiDir = path.join(repoRoot, 'ui');
const { chromium } = await import(path.join(uiDir, 'node_modules', 'playwright-core', 'index.mjs'));

const args = process.argv.slice(2);
const opt = (name, dflt) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : dflt;
};
const ENTRIES = opt('--entries', 5000);
const PROJECTS = opt('--projects', 100);
const RUNS = opt('--runs', 3);
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function buildPage(outDir) {
  const run = spawnSync('npx', ['vite', 'build', '--logLevel', 'warn', '--outDir', outDir, '--emptyOutDir'], {
    cwd: uiDir,
    stdio: 'inherit',
  });
  if (run.status !== 0) throw new Error('vite build failed');
}

function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml', '.woff2': 'font/woff2' };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let file = path.join(dir, path.normalize(decodeURIComponent(url.pathname)));
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) file = path.join(dir, 'index.html');
    res.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/** Runs `act` in the page and waits, frame by frame, until `done` holds; answers the milliseconds. */
async function timed(page, act, done, arg) {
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

const clickLink = `[...document.querySelectorAll('a')].find((a) => a.getAttribute('href') === arg.href).click();`;
const typeInto = `
  const input = document.querySelector(arg.selector);
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  setter.call(input, input.value + arg.key);
  input.dispatchEvent(new Event('input', { bubbles: true }));`;

async function measureOnce(page, base, journal) {
  const out = {};
  await page.goto(`${base}/`);
  await page.waitForSelector('a[href="/faoliyat"]');

  out.floor = await timed(
    page,
    `const ol = document.createElement('ol'); ol.id = 'floor';
     for (const title of arg.titles) { const li = document.createElement('li'); li.textContent = title; ol.append(li); }
     document.querySelector('main').append(ol);`,
    `return document.querySelectorAll('#floor > li').length === arg.titles.length;`,
    { titles: journal.map((e) => e.title) },
  );
  await page.evaluate(() => document.getElementById('floor')?.remove());

  // The timeline draws a first screenful of rows and the rest as the user scrolls towards them.
  out.feed = await timed(
    page,
    clickLink,
    `return document.querySelector('main ol > li') !== null && document.querySelector('main').textContent.includes(arg.n + ' yozuv');`,
    { href: '/faoliyat', n: journal.length },
  );
  out.feedRows = await page.evaluate(() => document.querySelectorAll('main ol > li').length);
  out['key-feed'] = await timed(page, typeInto, `return /\\(filtrlangan\\)/.test(document.querySelector('main').textContent);`, {
    selector: 'main input[type=search]',
    key: 'x',
  });

  await page.evaluate(() => localStorage.setItem('suhbatlar-view', '"chat"'));
  out.chat = await timed(
    page,
    clickLink,
    `return document.querySelectorAll('main ul button[aria-pressed]').length >= arg.n && document.querySelector('main ol li') !== null;`,
    { href: '/suhbatlar', n: PROJECTS },
  );
  out['key-chat'] = await timed(page, typeInto, `return /mos topildi/.test(document.querySelector('main').textContent);`, {
    selector: 'main input[type=search]',
    key: 'x',
  });

  out.terminal = await timed(
    page,
    `[...document.querySelectorAll('main button')].find((b) => b.textContent.trim() === 'Terminal').click();`,
    `return document.querySelectorAll('[data-testid=terminal-body]').length >= arg.n;`,
    { n: PROJECTS },
  );
  out.windows = await page.evaluate(() => document.querySelectorAll('[data-testid=terminal-body]').length);
  out.withText = await page.evaluate(
    () => [...document.querySelectorAll('[data-testid=terminal-body]')].filter((b) => b.childElementCount > 0).length,
  );
  await page.evaluate(() => localStorage.setItem('suhbatlar-view', '"chat"'));
  return out;
}

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvaro-bench-ui-'));
let server;
let browser;
try {
  buildPage(tmp);
  server = await serve(tmp);
  const base = `http://127.0.0.1:${server.address().port}`;
  const journal = makeJournal(ENTRIES, PROJECTS);
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  await installFakeBridge(page, {
    doc: makeDocument(PROJECTS),
    journal,
    hook: { installed: true, node_ok: true, node_version: 'v22.0.0', settings_broken: false },
  });

  const runs = [];
  for (let i = 0; i < RUNS; i++) runs.push(await measureOnce(page, base, journal));
  const m = (key) => median(runs.map((r) => r[key]));
  const floor = m('floor');
  console.log(`activity pages: ${ENTRIES} entries over ${PROJECTS} projects, median of ${RUNS} runs`);
  console.log(`floor    ${floor.toFixed(1)} ms (plain list of every title)`);
  for (const [key, target] of [
    ['feed', 300],
    ['chat', 300],
    ['terminal', 500],
    ['key-feed', 50],
    ['key-chat', 50],
  ]) {
    const ms = m(key);
    console.log(`${key.padEnd(8)} ${ms.toFixed(1).padStart(7)} ms  ratio ${(ms / floor).toFixed(2)}  target ${target} ms ${ms <= target ? 'ok' : 'OVER'}`);
  }
  console.log(`feed rows drawn at first: ${m('feedRows')} of ${ENTRIES}`);
  console.log(`terminal windows: ${m('windows')}, holding text: ${m('withText')} (only those near the visible area)`);
} finally {
  await browser?.close();
  server?.close();
  fs.rmSync(tmp, { recursive: true, force: true });
}
