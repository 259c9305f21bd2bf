// Shared fixtures for the script tests: temporary folders and real child processes.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn, spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

export const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const HOOK_SOURCE = path.join(REPO, 'resources/tools/activity-hook.mjs');
export const REDACT_SOURCE = path.join(REPO, 'resources/tools/lib/redact.mjs');
export const SYNC_SCRIPT = path.join(REPO, 'tools/activity-sync.mjs');
export const APP_ID = 'com.orbanet.zelvaro';

/** A fresh temporary folder, removed when the test ends. */
export function tempDir(t, prefix = 'zelvaro-') {
  const dir = fs.realpathSync(fs.mkdtempSync(path.join(os.tmpdir(), prefix)));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

/** An environment that points every per-user location into `base`. */
export function isolatedEnv(base, extra = {}) {
  return {
    PATH: process.env.PATH,
    HOME: path.join(base, 'home'),
    XDG_DATA_HOME: path.join(base, 'data'),
    COMPUTERNAME: 'TEST-PC',
    LANG: 'C.UTF-8',
    ...extra,
  };
}

export const appDataOf = (env) => path.join(env.XDG_DATA_HOME, APP_ID);

/** Copies the hook and the filter the way the host's installer lays them out. */
export function installHook(home, { withFilter = true } = {}) {
  const dir = path.join(home, '.claude');
  fs.mkdirSync(path.join(dir, 'lib'), { recursive: true });
  fs.copyFileSync(HOOK_SOURCE, path.join(dir, 'activity-hook.mjs'));
  if (withFilter) fs.copyFileSync(REDACT_SOURCE, path.join(dir, 'lib', 'redact.mjs'));
  return path.join(dir, 'activity-hook.mjs');
}

/** Runs a program to its end, writing `input` to its standard input. */
export function run(cmd, args, { input = '', env, cwd, delayInputMs = 0 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(cmd, args, { env, cwd, stdio: ['pipe', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    child.stdout.setEncoding('utf8').on('data', (d) => (stdout += d));
    child.stderr.setEncoding('utf8').on('data', (d) => (stderr += d));
    let timer;
    child.on('error', reject);
    child.on('close', (code, signal) => {
      clearTimeout(timer);
      resolve({ code, signal, stdout, stderr });
    });
    child.stdin.on('error', () => {});
    const feed = () => child.stdin.end(input);
    if (delayInputMs) timer = setTimeout(feed, delayInputMs);
    else feed();
  });
}

export function runHook(hookPath, payload, { env, cwd } = {}) {
  const input = typeof payload === 'string' ? payload : JSON.stringify(payload);
  return run(process.execPath, [hookPath], { input, env, cwd: cwd ?? env.HOME });
}

/** Parsed lines of one journal file; [] when it does not exist. */
export function journal(file) {
  if (!fs.existsSync(file)) return [];
  return fs
    .readFileSync(file, 'utf8')
    .split('\n')
    .filter((l) => l.trim())
    .map((l) => JSON.parse(l));
}

export function git(cwd, ...args) {
  const r = spawnSync('git', args, { cwd, encoding: 'utf8', env: gitEnv() });
  if (r.status !== 0) throw new Error(`git ${args.join(' ')} failed in ${cwd}: ${r.stderr}`);
  return r.stdout.trim();
}

export function gitEnv(extra = {}) {
  return {
    PATH: process.env.PATH,
    HOME: os.tmpdir(),
    GIT_CONFIG_NOSYSTEM: '1',
    GIT_CONFIG_GLOBAL: '/dev/null',
    GIT_AUTHOR_NAME: 'Test',
    GIT_AUTHOR_EMAIL: 'test@example.invalid',
    GIT_COMMITTER_NAME: 'Test',
    GIT_COMMITTER_EMAIL: 'test@example.invalid',
    ...extra,
  };
}

export function writeJson(file, value) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, JSON.stringify(value, null, 2));
}
