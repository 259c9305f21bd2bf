// Helpers for driving the built host programs from node:test.
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { spawn, spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = process.env.ZELVARO_BUILD_DIR ?? join(repo, 'build/dev');
export const zelvaroctl = process.env.ZELVAROCTL ?? join(buildDir, 'zelvaroctl');
export const zelvaro = process.env.ZELVARO_BIN ?? join(buildDir, 'zelvaro');
export const appId = 'com.orbanet.zelvaro';

// A private home, data home and runtime folder, so that nothing touches the real user.
export function sandbox() {
  const root = mkdtempSync(join(tmpdir(), 'zelvaro-e2e-'));
  const dirs = { root, home: join(root, 'home'), data: join(root, 'data'), run: join(root, 'run') };
  for (const d of [dirs.home, dirs.data]) mkdirSync(d, { recursive: true });
  mkdirSync(dirs.run, { recursive: true, mode: 0o700 });
  dirs.appData = join(dirs.data, appId);
  dirs.env = {
    ...process.env,
    HOME: dirs.home,
    XDG_DATA_HOME: dirs.data,
    XDG_RUNTIME_DIR: dirs.run,
    GSETTINGS_BACKEND: 'memory',
  };
  delete dirs.env.USERPROFILE;
  dirs.cleanup = () => rmSync(root, { recursive: true, force: true });
  return dirs;
}

// Runs `zelvaroctl invoke` and returns { status, lines, answer, events }.
export function invoke(env, command, args, extra = []) {
  const argv = ['invoke', command];
  if (args !== undefined) argv.push(typeof args === 'string' ? args : JSON.stringify(args));
  const r = spawnSync(zelvaroctl, [...argv, ...extra], { env, encoding: 'utf8', timeout: 60_000 });
  const lines = r.stdout.split('\n').filter(Boolean).map((l) => JSON.parse(l));
  return {
    status: r.status,
    stderr: r.stderr,
    lines,
    answer: lines.at(-1),
    events: lines.slice(0, -1),
  };
}

export function writeText(path, text) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, text);
}

export function spawnProcess(program, args, env) {
  return spawn(program, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
}

// Starts `zelvaroctl serve` on a free port; `address` settles with the page address it prints.
export function startServe(box) {
  const child = spawnProcess(zelvaroctl, ['serve', '--port', '0'], box.env);
  const address = new Promise((ok, fail) => {
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const nl = text.indexOf('\n');
      if (nl >= 0) ok(new URL(text.slice(0, nl)));
    });
    child.on('exit', () => fail(new Error('serve ended')));
  });
  return { child, address };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `check` until it returns a truthy value or the time runs out.
export async function waitFor(check, { timeout = 30_000, interval = 200, what = 'condition' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(interval);
  }
}
