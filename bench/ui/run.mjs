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

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { installFakeBridge } from './fakeBridge.mjs';
import { buildPage, clickLink, launchChromium, median, option as opt, serve, timed } from './harness.mjs';
import { makeDocument, makeJournal } from './journal.mjs';

const ENTRIES = opt('--entries', 5000);
const PROJECTS = opt('--projects', 100);
const RUNS = opt('--runs', 3);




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
  browser = await launchChromium();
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
