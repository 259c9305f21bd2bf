// Start-up benchmark: time from process start to the page's first render report, and the
// peak memory of the whole process tree (WebKit's child processes included), median of 5,
// beside the same figures for a bare WebKitGTK window loading an empty custom-scheme page.
//
//   node bench/startup/run.mjs [--runs N]
//
// The page reports "render-called" as soon as it has rendered; its "mounted" report comes
// from the page's own render watchdog after a fixed 9 s wait, so it is printed for
// information and not used for the ratio.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, existsSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = join(repo, 'build/dev');
const runs = Number(process.argv[process.argv.indexOf('--runs') + 1]) || 5;

const built = spawnSync('cmake', ['--build', build, '--target', 'zelvaro', 'bench_bare_webview'], { stdio: 'inherit' });
if (built.status !== 0) process.exit(1);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function children(pid) {
  const out = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === pid) out.push(Number(entry));
    } catch {}
  }
  return out;
}

function treeRssKiB(root) {
  let total = 0;
  const queue = [root];
  while (queue.length) {
    const pid = queue.pop();
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      const m = status.match(/VmRSS:\s+(\d+)/);
      if (m) total += Number(m[1]);
    } catch {}
    queue.push(...children(pid));
  }
  return total;
}

function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((ok) => {
    let text = '';
    xvfb.stdout.on('data', (d) => {
      text += d;
      if (text.includes('\n')) ok({ xvfb, display: ':' + text.trim() });
    });
  });
}

// Starts `program`, waits until `ready()` says so, then keeps sampling memory for `settle`
// ms so that the peak includes the first moments after the page is shown.
async function measure(program, env, ready, settle = 1500) {
  const started = performance.now();
  const child = spawn(program, [], { env, stdio: ['ignore', 'pipe', 'ignore'] });
  let stdout = '';
  child.stdout.on('data', (d) => (stdout += d));
  let peak = 0;
  let readyAt = null;
  const deadline = started + 60_000;
  while (performance.now() < deadline) {
    peak = Math.max(peak, treeRssKiB(child.pid));
    if (readyAt === null && ready(stdout)) readyAt = performance.now() - started;
    if (readyAt !== null && performance.now() - started > readyAt + settle) break;
    await sleep(20);
  }
  child.kill('SIGKILL');
  for (const pid of children(child.pid)) try { process.kill(pid, 'SIGKILL'); } catch {}
  await sleep(300);
  return { ms: readyAt, peakMiB: peak / 1024 };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const { xvfb, display } = await startXvfb();
const results = { floor: [], zelvaro: [] };
try {
  for (let i = 0; i < runs; i++) {
    const sandbox = mkdtempSync(join(tmpdir(), 'zelvaro-bench-'));
    const run = join(sandbox, 'run');
    mkdirSync(run, { mode: 0o700 });
    const env = { ...process.env, DISPLAY: display, HOME: sandbox, XDG_DATA_HOME: join(sandbox, 'data'), XDG_RUNTIME_DIR: run, GSETTINGS_BACKEND: 'memory' };
    const log = join(sandbox, 'data/com.orbanet.zelvaro/scan-debug.log');
    results.floor.push(await measure(join(build, 'bench_bare_webview'), env, (out) => out.includes('loaded')));
    results.zelvaro.push(await measure(join(build, 'zelvaro'), env, () => existsSync(log) && readFileSync(log, 'utf8').includes('render-called')));
    rmSync(sandbox, { recursive: true, force: true });
  }
} finally {
  xvfb.kill();
}

const floorMs = median(results.floor.map((r) => r.ms));
const ourMs = median(results.zelvaro.map((r) => r.ms));
const floorMem = median(results.floor.map((r) => r.peakMiB));
const ourMem = median(results.zelvaro.map((r) => r.peakMiB));
console.log(`runs: ${runs}`);
console.log(`floor (bare WebKitGTK, empty page):   ${floorMs.toFixed(0)} ms to loaded, peak ${floorMem.toFixed(0)} MiB`);
console.log(`zelvaro (start to render-called):      ${ourMs.toFixed(0)} ms, peak ${ourMem.toFixed(0)} MiB`);
console.log(`time ratio:   ${(ourMs / floorMs).toFixed(2)}x (target 1.3x)`);
console.log(`memory ratio: ${(ourMem / floorMem).toFixed(2)}x`);
