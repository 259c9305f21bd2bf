// The workspace pages in a real browser. The projects document is the scanner's real output for
// a generated workspace, with a few awkward projects added; it is placed in the host's cache and
// the page is served by `zelvaroctl serve`. Without a host that serves the cache, the same page
// runs in browser mode from the Vite dev server and reads the same document as /projects.json.
import { test as base, type Page } from '@playwright/test';
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import type { ProjectRecord, ProjectsDocument } from '../lib/host/types';
import { startHost } from './host';

const repo = resolve(import.meta.dirname, '..', '..');

export const ODD = {
  spaced: 'yangi ilova 100%',
  unknownCategory: 'eski-cobol',
  longActivity: 'uzun-faollik',
  play: 'dokon-play',
} as const;

/** Scans a freshly generated workspace and adds the awkward cases the pages must survive. */
export async function buildFixture(dir: string): Promise<ProjectsDocument> {
  const { generateWorkspace } = (await import(join(repo, 'scripts', 'demo-workspace.mjs'))) as {
    generateWorkspace: (o: { dir: string; count: number; seed: number }) => void;
  };
  const root = join(dir, 'workspace');
  generateWorkspace({ dir: root, count: 10, seed: 7 });
  const out = join(dir, 'scanned.json');
  const scan = spawnSync(
    process.execPath,
    [join(repo, 'resources', 'scanner', 'scan.mjs'), '--root', root, '--out', out, '--pretty', '--no-cache'],
    { encoding: 'utf8', env: { ...process.env, HOME: dir } },
  );
  if (scan.status !== 0) throw new Error(`scanner failed: ${scan.stderr}`);
  const doc = JSON.parse(readFileSync(out, 'utf8')) as ProjectsDocument;
  const projects = doc.projects as ProjectRecord[];
  const withGit = projects.find((p) => p.hasGit && (p.git?.commitCount ?? 0) > 0)!;
  const copy = (name: string, over: Partial<ProjectRecord>): ProjectRecord => ({
    ...structuredClone(withGit),
    name,
    path: name,
    readme: { title: name, description: null },
    ...over,
  });
  projects.push(
    copy(ODD.spaced, {}),
    copy(ODD.unknownCategory, { category: 'cobol', stacks: ['cobol'] }),
    copy(ODD.longActivity, { git: { ...structuredClone(withGit.git!), activity: Array(31).fill(50) } }),
    copy(ODD.play, { deployStatus: 'play', deployTrack: 'yopiq-test', deploySource: 'override' }),
  );
  doc.summary = { ...doc.summary, total: projects.length };
  return doc;
}

function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address() as { port: number };
      server.close(() => done(port));
    });
  });
}

async function startViteDev(): Promise<{ origin: string; stop: () => void }> {
  const port = await freePort();
  const child: ChildProcess = spawn(
    process.execPath,
    [join(repo, 'ui', 'node_modules', 'vite', 'bin', 'vite.js'), '--port', String(port), '--strictPort', '--host', '127.0.0.1', '--bypass-lock'],
    { cwd: join(repo, 'ui'), stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let errText = '';
  child.stderr!.on('data', (chunk: Buffer) => (errText += chunk.toString()));
  child.stdout!.resume();
  const origin = `http://127.0.0.1:${port}`;
  const started = Date.now();
  for (;;) {
    if (child.exitCode !== null) throw new Error(`vite dev server ended (${child.exitCode}): ${errText}`);
    if (await fetch(origin).then((r) => r.ok, () => false)) break;
    if (Date.now() - started > 60_000) throw new Error(`vite dev server did not start: ${errText}`);
    await new Promise((r) => setTimeout(r, 200));
  }
  return { origin, stop: () => child.kill('SIGTERM') };
}

/** Whether this host answers `read_projects` from its cache (older hosts only know a few commands). */
function hostServesCache(exe: string, doc: string): boolean {
  const dir = mkdtempSync(join(tmpdir(), 'zelvaro-pages-probe-'));
  try {
    const appData = join(dir, 'data', 'com.orbanet.zelvaro');
    mkdirSync(appData, { recursive: true });
    writeFileSync(join(appData, 'projects.json'), doc);
    const run = spawnSync(exe, ['invoke', 'read_projects'], {
      env: { ...process.env, HOME: dir, XDG_DATA_HOME: join(dir, 'data') },
      encoding: 'utf8',
      timeout: 20_000,
    });
    const last = (run.stdout ?? '').trim().split('\n').pop() ?? '';
    return JSON.parse(last).ok === true;
  } catch {
    return false;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

export interface Site {
  mode: 'host' | 'browser';
  doc: ProjectsDocument;
  /** Opens a page address with the given theme already in place. */
  open(page: Page, path: string, theme?: 'light' | 'dark'): Promise<void>;
}

interface WorkerSite {
  doc: ProjectsDocument;
  docText: string;
  hostExe: string | null;
  vite: { origin: string } | null;
}

export const test = base.extend<{ site: Site }, { workerSite: WorkerSite }>({
  workerSite: [
    // eslint-disable-next-line no-empty-pattern -- Playwright reads the fixture names from this pattern
    async ({}, use) => {
      const dir = mkdtempSync(join(tmpdir(), 'zelvaro-pages-'));
      let vite: { origin: string; stop: () => void } | null = null;
      try {
        const doc = await buildFixture(dir);
        const docText = JSON.stringify(doc, null, 2);
        const exe = process.env.ZELVAROCTL;
        const hostExe = exe && existsSync(exe) && hostServesCache(exe, docText) ? exe : null;
        if (!hostExe) vite = await startViteDev();
        await use({ doc, docText, hostExe, vite });
      } finally {
        vite?.stop();
        rmSync(dir, { recursive: true, force: true });
      }
    },
    { scope: 'worker', timeout: 180_000 },
  ],
  site: async ({ workerSite, page }, use) => {
    const { doc, docText, hostExe, vite } = workerSite;
    let origin: string;
    let stop = async () => {};
    if (hostExe) {
      const started = await startHost({
        prepare: ({ appData }) => writeFileSync(join(appData, 'projects.json'), docText),
      });
      stop = started.stop;
      // The first visit trades the address's key for a cookie.
      await page.goto(started.host.url);
      origin = new URL(started.host.url).origin;
    } else {
      await page.route('**/projects.json', (route) => route.fulfill({ body: docText, contentType: 'application/json' }));
      origin = vite!.origin;
    }
    const open = async (p: Page, path: string, theme: 'light' | 'dark' = 'light') => {
      await p.addInitScript((value) => localStorage.setItem('zelvaro-theme', value), theme);
      await p.goto(origin + path);
    };
    try {
      await use({ mode: hostExe ? 'host' : 'browser', doc, open });
    } finally {
      await stop();
    }
  },
});

export { expect } from '@playwright/test';
