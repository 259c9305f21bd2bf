// Shared fixtures for the scanner tests: temporary folders, real git repositories and a
// real scanner process. Nothing here touches the user's home or git configuration.

import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const REPO_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const SCANNER = path.join(REPO_ROOT, 'resources/scanner/scan.mjs');
export const DAY = 86400000;
// Fixed zone without daylight saving, so that calendar days are easy to compute in tests.
export const TZ = 'Asia/Tashkent';
export const TZ_OFFSET_MS = 5 * 3600000;

const tmpRoots = [];
export function tmpDir(prefix = 'zelvaro-scan-') {
  const d = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  tmpRoots.push(d);
  return d;
}
process.on('exit', () => {
  if (process.env.KEEP_TMP) return;
  for (const d of tmpRoots) {
    try { fs.rmSync(d, { recursive: true, force: true }); } catch { /* leave it */ }
  }
});

const HOME = tmpDir('zelvaro-home-');
export const ENV = {
  ...process.env,
  HOME,
  XDG_CONFIG_HOME: path.join(HOME, '.config'),
  XDG_DATA_HOME: path.join(HOME, '.local/share'),
  GIT_CONFIG_NOSYSTEM: '1',
  GIT_CONFIG_GLOBAL: path.join(HOME, '.gitconfig'),
  GIT_TERMINAL_PROMPT: '0',
  TZ,
};
fs.writeFileSync(ENV.GIT_CONFIG_GLOBAL, '[init]\n\tdefaultBranch = main\n[user]\n\tname = Test\n\temail = test@example.uz\n');

export function git(cwd, args, extraEnv = {}) {
  const r = spawnSync('git', args, { cwd, env: { ...ENV, ...extraEnv }, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`git ${args.join(' ')} in ${cwd}: ${r.stderr}`);
  return r.stdout;
}

export function write(dir, files) {
  for (const [rel, text] of Object.entries(files)) {
    const p = path.join(dir, rel);
    fs.mkdirSync(path.dirname(p), { recursive: true });
    fs.writeFileSync(p, text);
  }
}

/** Formats a moment for GIT_*_DATE with a +05:00 offset. */
export function gitDate(ms) {
  return `${Math.floor(ms / 1000)} +0500`;
}

/**
 * Creates a repository with the given commits: [{ files, ms, author: [name, email], message }].
 * Returns the directory.
 */
export function makeRepo(dir, commits = [{ files: { 'README.md': '# Demo\n' } }], { branch = 'main' } = {}) {
  fs.mkdirSync(dir, { recursive: true });
  git(dir, ['init', '-q', '-b', branch]);
  const now = Date.now();
  commits.forEach((c, i) => {
    if (c.files) write(dir, c.files);
    git(dir, ['add', '-A']);
    const ms = c.ms ?? now - (commits.length - i) * 3600000;
    const [name, email] = c.author || ['Test', 'test@example.uz'];
    git(dir, ['commit', '-q', '--allow-empty', '-m', c.message || `commit ${i + 1}`], {
      GIT_AUTHOR_DATE: gitDate(ms), GIT_COMMITTER_DATE: gitDate(ms),
      GIT_AUTHOR_NAME: name, GIT_AUTHOR_EMAIL: email, GIT_COMMITTER_NAME: name, GIT_COMMITTER_EMAIL: email,
    });
  });
  return dir;
}

/** Runs the scanner as the host does; resolves { code, stdout, stderr, doc, out }. */
export function runScan(root, { out, args = ['--pretty'], env = {} } = {}) {
  const outFile = out || path.join(tmpDir('zelvaro-out-'), 'projects.json');
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [SCANNER, '--root', root, '--out', outFile, ...args], {
      env: { ...ENV, ...env }, stdio: ['ignore', 'pipe', 'pipe'],
    });
    let stdout = '';
    let stderr = '';
    child.stdout.setEncoding('utf8').on('data', (c) => { stdout += c; });
    child.stderr.setEncoding('utf8').on('data', (c) => { stderr += c; });
    child.on('error', reject);
    child.on('close', (code) => {
      let doc = null;
      try { doc = JSON.parse(fs.readFileSync(outFile, 'utf8')); } catch { /* none */ }
      resolve({ code, stdout, stderr, doc, out: outFile });
    });
  });
}

export const byName = (doc, name) => {
  const p = doc.projects.find((x) => x.name === name);
  if (!p) throw new Error(`no project ${name} in ${doc.projects.map((x) => x.name).join(', ')}`);
  return p;
};

/** Local calendar day number in the tests' zone. */
export const localDay = (ms) => Math.floor((ms + TZ_OFFSET_MS) / DAY);

/**
 * Parses a standard-output line by the host's rule for progress lines.
 * Returns { current, total, name } or null.
 */
export function parseProgressLine(line) {
  const trimStart = (s) => s.replace(/^\p{White_Space}+/u, '');
  const trim = (s) => trimStart(s).replace(/\p{White_Space}+$/u, '');
  const t = trimStart(line);
  if (!t.startsWith('[')) return null;
  const close = t.indexOf(']');
  if (close < 0) return null;
  const counter = t.slice(1, close);
  const slash = counter.indexOf('/');
  if (slash < 0) return null;
  const num = (s) => {
    const v = trim(s);
    if (!/^\+?[0-9]+$/.test(v)) return null;
    const n = Number(v.replace(/^\+/, ''));
    return n <= 4294967295 ? n : null;
  };
  const current = num(counter.slice(0, slash));
  const total = num(counter.slice(slash + 1));
  if (current == null || total == null) return null;
  const rest = trimStart(trimStart(t.slice(close + 1)).replace(/^\u2713+/u, ''));
  const m = /^\P{White_Space}+/u.exec(rest);
  return { current, total, name: m ? m[0] : '' };
}
