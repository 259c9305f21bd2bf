#!/usr/bin/env node
// Scanner benchmark: node bench/scan/run.mjs [--count 200] [--runs 3] [--jobs N] [--keep]
//
// Generates a demo workspace of --count repositories in a temporary folder and measures,
// in the same run:
//   floor  : one `git status` per repository with two workers, plus reading every tracked
//            file once (the least any scanner that reports status and lines must do);
//   cold   : a full scan by the scanner process without a cache;
//   rescan : the same scan again over the unchanged workspace, with the cache.
// Each figure is the median of --runs runs. Prints the figures, the ratios against the floor
// (targets: cold <= 2.0, rescan <= 1.0) and the git processes per repository.

import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { generateWorkspace } from '../../scripts/demo-workspace.mjs';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SCANNER = path.join(repoRoot, 'resources/scanner/scan.mjs');

const args = process.argv.slice(2);
const opt = (name, dflt) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : dflt;
};
const COUNT = opt('--count', 200);
const RUNS = opt('--runs', 3);
const JOBS = opt('--jobs', 0);
const KEEP = args.includes('--keep');

const env = { ...process.env, GIT_TERMINAL_PROMPT: '0', GIT_OPTIONAL_LOCKS: '0' };
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (ms) => `${(ms / 1000).toFixed(2)} s`;

function repositories(root) {
  const out = [];
  for (const e of fs.readdirSync(root, { withFileTypes: true })) {
    if (!e.isDirectory()) continue;
    const d = path.join(root, e.name);
    if (fs.existsSync(path.join(d, '.git'))) out.push(d);
    else {
      for (const c of fs.readdirSync(d, { withFileTypes: true })) {
        if (c.isDirectory() && fs.existsSync(path.join(d, c.name, '.git'))) out.push(path.join(d, c.name));
      }
    }
  }
  return out.sort();
}

function gitStatus(dir) {
  return new Promise((resolve, reject) => {
    const c = spawn('git', ['-c', 'core.fsmonitor=false', '--no-optional-locks', 'status', '--porcelain=v2', '--branch', '-z'], { cwd: dir, env, stdio: ['ignore', 'pipe', 'pipe'] });
    c.stdout.on('data', () => {});
    c.stderr.on('data', () => {});
    c.on('error', reject);
    c.on('close', (code) => (code === 0 ? resolve() : reject(new Error(`git status ${dir}: ${code}`))));
  });
}

async function floorRun(repos, tracked) {
  const t = performance.now();
  let next = 0;
  let bytes = 0;
  const worker = async () => {
    while (next < repos.length) {
      const i = next++;
      const st = gitStatus(repos[i]);
      for (const f of tracked[i]) {
        try { bytes += fs.readFileSync(path.join(repos[i], f)).length; } catch { /* deleted */ }
      }
      await st;
    }
  };
  await Promise.all([worker(), worker()]);
  return { ms: performance.now() - t, bytes };
}

function scanRun(root, out, extra = []) {
  return new Promise((resolve, reject) => {
    const t = performance.now();
    const a = [SCANNER, '--root', root, '--out', out, '--pretty', ...extra];
    if (JOBS) a.push('--jobs', String(JOBS));
    const c = spawn(process.execPath, a, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    c.stdout.setEncoding('utf8').on('data', (d) => { stdout += d; });
    c.stderr.setEncoding('utf8').on('data', (d) => { stderr += d; });
    c.on('error', reject);
    c.on('close', (code) => {
      const ms = performance.now() - t;
      if (code !== 0) { reject(new Error(`scanner exit ${code}: ${stderr}`)); return; }
      const m = /Tayyor: (\d+) loyiha, (\d+) tasi keshdan, (\d+) git jarayoni \((\d+) to'plamda\)/.exec(stdout);
      resolve({ ms, total: Number(m[1]), reused: Number(m[2]), gitProcesses: Number(m[3]), batches: Number(m[4]) });
    });
  });
}

const stable = (file) => {
  const d = JSON.parse(fs.readFileSync(file, 'utf8'));
  d.generatedAt = 0;
  d.scanMs = 0;
  return JSON.stringify(d);
};

async function main() {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvaro-bench-'));
  const root = path.join(tmp, 'workspace');
  const outDir = path.join(tmp, 'out');
  const out = path.join(outDir, 'projects.json');
  try {
    console.log(`Ish-makoni: ${COUNT} repozitoriya (${os.cpus().length} protsessor, Node ${process.version})`);
    let t = performance.now();
    generateWorkspace({ dir: root, count: COUNT, seed: 7 });
    const generatedAt = Date.now();
    console.log(`  yaratildi: ${fmt(performance.now() - t)}`);
    const repos = repositories(root);
    const tracked = repos.map((d) => spawnSync('git', ['ls-files', '-z'], { cwd: d, env, encoding: 'utf8' }).stdout.split('\0').filter(Boolean));
    const files = tracked.reduce((a, x) => a + x.length, 0);
    console.log(`  ${repos.length} repozitoriya, ${files} kuzatilgan fayl`);
    // let file times settle, so that the cache may trust them
    const wait = 3500 - (Date.now() - generatedAt);
    if (wait > 0) await sleep(wait);

    const floors = [];
    const colds = [];
    const rescans = [];
    let gitPerRepo = 0;
    let batches = 0;
    let reusedOk = true;
    for (let r = 0; r < RUNS; r++) {
      floors.push((await floorRun(repos, tracked)).ms);
      fs.rmSync(outDir, { recursive: true, force: true });
      const cold = await scanRun(root, out);
      colds.push(cold.ms);
      gitPerRepo = cold.gitProcesses / repos.length;
      batches = cold.batches;
      const coldDoc = stable(out);
      const again = await scanRun(root, out);
      rescans.push(again.ms);
      if (again.reused !== again.total) reusedOk = false;
      if (stable(out) !== coldDoc) throw new Error('the rescan wrote a different document');
    }
    const floor = median(floors);
    const cold = median(colds);
    const rescan = median(rescans);
    const rc = cold / floor;
    const rr = rescan / floor;
    console.log('');
    console.log(`floor  (git status x${repos.length}, 2 ishchi + fayllarni o'qish): ${fmt(floor)}   [${floors.map(fmt).join(', ')}]`);
    console.log(`cold   (to'liq skan, keshsiz):                     ${fmt(cold)}   [${colds.map(fmt).join(', ')}]`);
    console.log(`rescan (o'zgarmagan ish-makoni, kesh bilan):       ${fmt(rescan)}   [${rescans.map(fmt).join(', ')}]`);
    console.log(`git jarayonlari / repozitoriya (cold): ${gitPerRepo.toFixed(2)}, ularni ishga tushirgan for-each-repo: ${batches}`);
    console.log(`rescan keshdan: ${reusedOk ? 'hammasi' : "YO'Q — ba'zi loyihalar qayta skanlandi"}`);
    console.log('');
    console.log(`ratio cold/floor   = ${rc.toFixed(2)}  (maqsad <= 2.00) ${rc <= 2 ? 'OK' : 'OSHIB KETDI'}`);
    console.log(`ratio rescan/floor = ${rr.toFixed(2)}  (maqsad <= 1.00) ${rr <= 1 ? 'OK' : 'OSHIB KETDI'}`);
    process.exitCode = rc <= 2 && rr <= 1 && reusedOk && gitPerRepo <= 2 ? 0 : 1;
  } finally {
    if (KEEP) console.log(`saqlandi: ${tmp}`);
    else fs.rmSync(tmp, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`XATO: ${e.message}`);
  process.exitCode = 1;
});
