#!/usr/bin/env node
// Workspace pages benchmark: node bench/ui/pages.mjs [--projects 1000] [--runs 5]
//
// Builds the page, serves it with a projects document of --projects projects (made from the
// shipped snapshot's records), and opens it in Chromium (/usr/bin/chromium) in browser mode.
// Measures, in the same run, with the page's own performance clock:
//   floor     : inserting one plain table row per project with its name and laying it out
//               (the least a page that lists every project must do);
//   projects  : following the sidebar link to the projects list until its first screen of rows
//               is there: the first row is the newest project and the rows drawn reach past the
//               bottom of the visible area (the list draws further rows only as one scrolls
//               towards them);
//   keystroke : once the list page is at rest (the browser has idle time, as it has by the time
//               a person starts typing), one character typed into its search field until the
//               count line shows the narrowed count and the narrowed rows fill the visible area
//               the same way;
//   dashboard : following the sidebar link back until the status map is there;
//   all-rows  : back on the list, scrolling to its end step by step until every row is drawn
//               (for information, no target);
//   first-key : on a page of its own, from the dashboard at rest to the projects list, the same
//               character typed as soon as the list's first screen is there, while the browser is
//               still busy with the rows below it and with compiling what it has just run (for
//               information, no target).
// Each figure is the median of --runs runs; prints the figures and their ratios to the floor.
// Targets: projects and dashboard <= 200 ms, a keystroke <= 50 ms.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { buildPage, clickLink, launchChromium, median, option as opt, repoRoot, serve, settled, timed } from './harness.mjs';

const PROJECTS = opt('--projects', 1000);
const RUNS = opt('--runs', 5);

/** A document of `count` projects, each a copy of a snapshot record under a name of its own. */
export function makeDocument(count) {
  const snapshot = JSON.parse(fs.readFileSync(path.join(repoRoot, 'resources', 'snapshot', 'projects.json'), 'utf8'));
  const base = snapshot.projects;
  const now = Date.parse(snapshot.generatedAt);
  const projects = Array.from({ length: count }, (_, i) => {
    const p = structuredClone(base[i % base.length]);
    p.name = `${p.name}-${String(i).padStart(4, '0')}`;
    p.path = p.name;
    p.readme = { ...p.readme, title: p.name };
    p.git.lastActivity = new Date(now - i * 3_600_000).toISOString();
    p.git.activity = Array.from({ length: 30 }, (_, d) => (i + d) % 5);
    return p;
  });
  return { ...snapshot, projects, summary: { ...snapshot.summary, total: count } };
}




const floorAct = `
  const names = arg.names;
  const table = document.createElement('table');
  table.id = 'bench-floor';
  const body = table.createTBody();
  for (const name of names) body.insertRow().insertCell().textContent = name;
  document.body.append(table);`;
const floorDone = `return document.querySelectorAll('#bench-floor tr').length === arg.names.length;`;
const tableRows = `return document.querySelectorAll('tbody tr[role="link"]').length === arg.count;`;
// The list's first screen is there: its first row is the expected one, and either every row is
// drawn or the last row drawn reaches the bottom of the scrolling area's visible part.
const firstScreen = `
  const rows = document.querySelectorAll('tbody tr[role="link"]');
  if (rows.length === 0 || rows[0].getAttribute('aria-label') !== arg.first) return false;
  if (rows.length >= arg.count) return rows.length === arg.count;
  return rows[rows.length - 1].getBoundingClientRect().bottom >= document.querySelector('main').getBoundingClientRect().bottom;`;
// Keeps scrolling the list's end into view while the check waits.
const scrollEnd = `
  const main = document.querySelector('main');
  const step = () => {
    main.scrollTop = main.scrollHeight;
    if (document.querySelectorAll('tbody tr[role="link"]').length < arg.count) requestAnimationFrame(step);
  };
  step();`;
const typeKey = `
  const input = document.querySelector('input[type="search"]');
  const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  set.call(input, input.value + arg.key);
  input.dispatchEvent(new Event('input', { bubbles: true }));`;
const narrowed = `if (!document.querySelector('[role="status"]')?.textContent.startsWith(arg.count + ' /')) return false;
  ${firstScreen}`;
const mapShown = `return [...document.querySelectorAll('h3')].some((h) => h.textContent === 'Holat xaritasi');`;

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvaro-pages-bench-'));
const dist = path.join(tmp, 'dist');
buildPage(dist);
const doc = makeDocument(PROJECTS);
const server = await serve(dist, { '/projects.json': JSON.stringify(doc) });
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchChromium();
const names = doc.projects.map((p) => p.name);
// One character that keeps roughly a tenth of the list: the names' own numbers hold it.
const key = '7';
const haystack = (p) =>
  [p.name, p.readme?.title ?? '', p.readme?.description ?? '', p.stacks.join(' '), p.languages.map((l) => l.lang).join(' ')]
    .join(' ')
    .toLowerCase();
const narrowedList = doc.projects.filter((p) => haystack(p).includes(key));
const narrowedCount = narrowedList.length;
// The table's default order is newest activity first, which is the document's order here.
const listed = { first: names[0], count: PROJECTS };
const listedNarrowed = { first: narrowedList[0]?.name, count: narrowedCount, key };

/** A new page at 1440x900 showing the dashboard, with the projects list set to the table. */
async function openDashboard() {
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.addInitScript(() => localStorage.setItem('projects-view', '"list"'));
  await page.goto(`${origin}/`);
  await page.getByText('Holat xaritasi').waitFor();
  return page;
}

const figures = { floor: [], projects: [], keystroke: [], dashboard: [], 'all-rows': [], 'first-key': [] };
try {
  for (let run = 0; run < RUNS; run++) {
    const page = await openDashboard();
    figures.floor.push(await timed(page, floorAct, floorDone, { names }));
    await page.evaluate(() => document.getElementById('bench-floor').remove());
    figures.projects.push(await timed(page, clickLink, firstScreen, { href: '/loyihalar', ...listed }));
    await settled(page);
    figures.keystroke.push(await timed(page, typeKey, narrowed, listedNarrowed));
    figures.dashboard.push(await timed(page, clickLink, mapShown, { href: '/' }));
    await timed(page, clickLink, firstScreen, { href: '/loyihalar', ...listed });
    figures['all-rows'].push(await timed(page, scrollEnd, tableRows, { count: PROJECTS }));
    await page.evaluate(() => document.querySelector('main').scrollTo(0, 0));
    await page.close();

    const early = await openDashboard();
    await settled(early);
    await timed(early, clickLink, firstScreen, { href: '/loyihalar', ...listed });
    figures['first-key'].push(await timed(early, typeKey, narrowed, listedNarrowed));
    await early.close();
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(tmp, { recursive: true, force: true });
}

const floor = median(figures.floor);
console.log(`workspace pages, ${PROJECTS} projects, median of ${RUNS} runs (ms):`);
for (const [name, values] of Object.entries(figures)) {
  const ms = median(values);
  console.log(`  ${name.padEnd(10)} ${ms.toFixed(1).padStart(8)}  x${(ms / floor).toFixed(2)} of floor`);
}
console.log('targets: projects <= 200 ms, keystroke <= 50 ms, dashboard <= 200 ms');
