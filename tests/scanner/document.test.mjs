// The scanner's contract over the demo workspace: the document's invariants, the
// progress lines as the host parses them, the failure line, and the atomic write.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';
import { generateWorkspace } from '../../scripts/demo-workspace.mjs';
import { DAY, ENV, localDay, parseProgressLine, REPO_ROOT, runScan, SCANNER, tmpDir } from './helpers.mjs';

const VECTORS = JSON.parse(fs.readFileSync(path.join(REPO_ROOT, 'tests/vectors/progress-lines.json'), 'utf8'));

const TOP_KEYS = ['generatedAt', 'root', 'scanMs', 'skipped', 'scan', 'summary', 'projects'];
const SCAN_KEYS = ['totalDirs', 'gitDirs', 'noGitDirs', 'ignoredDirs'];
const SUMMARY_KEYS = ['total', 'active', 'releaseSoon', 'sleeping', 'mvp', 'totalCommits', 'dirtyRepos',
  'pushPending', 'noTests', 'noCi', 'stale', 'needsAttention', 'openTasksTotal', 'totalLoc', 'totalTodos',
  'totalDeps', 'liveCount', 'dockerCount', 'playCount', 'webCount', 'serverCount', 'devCount', 'withRemote',
  'avgDaysSinceActivity'];
const PROJECT_KEYS = ['name', 'path', 'hasGit', 'category', 'stacks', 'git', 'status', 'statusLabel',
  'statusTone', 'phase', 'version', 'readme', 'tests', 'ci', 'fileCount', 'languages', 'loc', 'locPartial',
  'sizeMB', 'deps', 'todoCount', 'remote', 'liveUrl', 'hasDocker', 'hasReadme', 'hasChangelog', 'license',
  'deployStatus', 'deployUrl', 'deployTrack', 'deployNote', 'deploySource', 'deployEvidence', 'openTasks',
  'nextStep', 'attention'];
const GIT_KEYS = ['branch', 'dirty', 'ahead', 'behind', 'commitCount', 'recentCommits', 'commitsLast7',
  'commitsLast30', 'branchCount', 'contributors', 'lastTag', 'lastCommit', 'lastActivity',
  'daysSinceActivity', 'activity'];
const STATUS = {
  faol: ['Faol', 'success'], 'relizga-yaqin': ['Relizga yaqin', 'info'], mvp: ['MVP', 'purple'],
  rivojlanmoqda: ['Rivojlanmoqda', 'brand'], uxlayotgan: ['Uxlayotgan', 'warning'],
  tashlangan: ['Tashlangan', 'neutral'], nomalum: ["Noma'lum", 'neutral'],
};
const STACK_CODES = ['flutter', 'expo', 'bot', 'nextjs', 'web', 'node-backend', 'python-backend', 'dotnet',
  'go', 'rust', 'php', 'python', 'node', 'docker'];
const ATTENTION_ORDER = ['xato', 'git-yoq', 'dirty', 'push-kerak', 'test-yoq', 'ci-yoq', 'eskirgan',
  'kop-ochiq-ish', 'versiya-yoq'];

test('progress-line vectors follow the host rule', () => {
  VECTORS.cases.forEach((c, i) => {
    assert.deepEqual(parseProgressLine(c.line), c.expect, `case ${i}: ${JSON.stringify(c.line)}`);
  });
});

describe('demo workspace document', () => {
  let truth;
  let root;
  let result;
  let doc;

  before(async () => {
    root = tmpDir();
    truth = generateWorkspace({ dir: root, count: 16, seed: 11 });
    result = await runScan(root);
    doc = result.doc;
  });

  test('exit code, progress lines and free text', () => {
    assert.equal(result.code, 0, result.stderr);
    assert.equal(result.stderr, '');
    const lines = result.stdout.split('\n').filter(Boolean);
    const progress = lines.map(parseProgressLine).filter(Boolean);
    assert.equal(progress.length, doc.summary.total);
    assert.deepEqual(progress.map((p) => p.current), progress.map((_, i) => i + 1));
    assert.ok(progress.every((p) => p.total === doc.summary.total));
    assert.deepEqual(progress.map((p) => p.name).sort(), doc.projects.map((p) => p.name).sort());
    for (const l of lines.filter((x) => parseProgressLine(x))) assert.match(l, /^\[\d+\/\d+\] ✓ \S+ \d+\.\ds$/);
  });

  test('keys in the documented order', () => {
    assert.deepEqual(Object.keys(doc), TOP_KEYS);
    assert.deepEqual(Object.keys(doc.scan), SCAN_KEYS);
    assert.deepEqual(Object.keys(doc.summary), SUMMARY_KEYS);
    for (const p of doc.projects) {
      assert.deepEqual(Object.keys(p), PROJECT_KEYS, p.name);
      assert.deepEqual(Object.keys(p.git), GIT_KEYS, p.name);
      assert.deepEqual(Object.keys(p.readme), ['title', 'description']);
      if (p.git.lastCommit) assert.deepEqual(Object.keys(p.git.lastCommit), ['hash', 'date', 'message', 'author']);
      if (p.remote) assert.deepEqual(Object.keys(p.remote), ['url', 'provider', 'slug']);
      for (const l of p.languages) assert.deepEqual(Object.keys(l), ['lang', 'files', 'loc']);
    }
  });

  test('top level, directory counts and summary definitions', () => {
    assert.match(doc.generatedAt, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    assert.equal(doc.root, root.replace(/\\/g, '/'));
    assert.ok(Number.isInteger(doc.scanMs) && doc.scanMs >= 0);
    const P = doc.projects;
    const git = P.filter((p) => p.hasGit).length;
    assert.deepEqual(doc.scan, {
      totalDirs: doc.scan.gitDirs + doc.scan.noGitDirs + doc.scan.ignoredDirs,
      gitDirs: git, noGitDirs: P.length - git,
      // .trash, _activity, node_modules, empty-folder and the group folder clients
      ignoredDirs: 5,
    });
    assert.equal(git, truth.repos.length);
    const count = (f) => P.filter(f).length;
    const sum = (f) => P.reduce((a, p) => a + (f(p) || 0), 0);
    assert.deepEqual(doc.summary, {
      total: P.length,
      active: count((p) => p.status === 'faol'),
      releaseSoon: count((p) => p.status === 'relizga-yaqin'),
      sleeping: count((p) => p.status === 'uxlayotgan' || p.status === 'tashlangan'),
      mvp: count((p) => p.status === 'mvp'),
      totalCommits: sum((p) => p.git.commitCount),
      dirtyRepos: count((p) => p.git.dirty > 0),
      pushPending: count((p) => p.git.ahead > 0),
      noTests: count((p) => p.tests === 0),
      noCi: count((p) => p.ci === false),
      stale: count((p) => p.attention.includes('eskirgan')),
      needsAttention: count((p) => p.attention.length > 0),
      openTasksTotal: sum((p) => p.openTasks.length),
      totalLoc: sum((p) => p.loc),
      totalTodos: sum((p) => p.todoCount),
      totalDeps: sum((p) => p.deps),
      liveCount: count((p) => p.liveUrl != null),
      dockerCount: count((p) => p.hasDocker),
      playCount: count((p) => p.deployStatus === 'play'),
      webCount: count((p) => p.deployStatus === 'web'),
      serverCount: count((p) => p.deployStatus === 'server'),
      devCount: count((p) => p.deployStatus === 'dev'),
      withRemote: count((p) => p.remote != null),
      avgDaysSinceActivity: Math.round(sum((p) => p.git.daysSinceActivity) / P.length),
    });
    // the demo covers every summary bucket that the dashboard shows
    for (const k of ['active', 'sleeping', 'mvp', 'dirtyRepos', 'pushPending', 'noTests', 'liveCount', 'dockerCount', 'webCount', 'serverCount']) {
      assert.ok(doc.summary[k] > 0, `demo has ${k}`);
    }
  });

  test('record invariants', () => {
    const gen = Date.parse(doc.generatedAt);
    const names = new Set();
    let prev = Infinity;
    for (const p of doc.projects) {
      const g = p.git;
      assert.ok(!names.has(p.name), `unique name ${p.name}`);
      names.add(p.name);
      const t = Date.parse(g.lastActivity);
      assert.ok(t <= prev, 'ordered by last activity, newest first');
      prev = t;
      assert.match(g.lastActivity, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
      assert.equal(g.daysSinceActivity, Math.floor((gen - t) / DAY), p.name);
      assert.equal(g.activity.length, 30);
      assert.ok(g.activity.every((n) => Number.isInteger(n) && n >= 0));
      if (p.hasGit) {
        assert.equal(g.commitsLast30, g.activity.reduce((a, b) => a + b, 0), p.name);
        assert.equal(g.commitsLast7, g.activity.slice(23).reduce((a, b) => a + b, 0), p.name);
        assert.equal(g.recentCommits, g.commitsLast30);
      } else {
        for (const k of GIT_KEYS.filter((x) => !['lastActivity', 'daysSinceActivity', 'activity'].includes(x))) {
          assert.equal(g[k], null, `${p.name} git.${k}`);
        }
        assert.deepEqual(g.activity, new Array(30).fill(0));
        assert.equal(p.remote, null);
      }
      assert.equal(p.nextStep, p.openTasks.length ? p.openTasks[0] : null);
      assert.deepEqual(STATUS[p.status], [p.statusLabel, p.statusTone], p.name);
      assert.ok(p.stacks.every((s) => STACK_CODES.includes(s)));
      assert.equal(p.category, p.stacks.length ? p.stacks[0] : 'other');
      assert.equal(p.stacks.includes('docker'), p.hasDocker);
      assert.ok(p.fileCount >= p.languages.reduce((a, l) => a + l.files, 0));
      assert.ok(p.loc >= p.languages.reduce((a, l) => a + l.loc, 0));
      for (let i = 1; i < p.languages.length; i++) assert.ok(p.languages[i - 1].loc >= p.languages[i].loc);
      assert.equal(Math.round(p.sizeMB * 10), p.sizeMB * 10);
      if (p.phase != null) assert.match(p.phase, /^Faza \d+$/);
      // attention: exact conditions and a fixed order
      assert.equal(p.attention.includes('git-yoq'), !p.hasGit);
      assert.equal(p.attention.includes('dirty'), g.dirty > 0);
      assert.equal(p.attention.includes('test-yoq'), p.tests === 0);
      assert.equal(p.attention.includes('ci-yoq'), p.ci === false);
      if (p.attention.includes('versiya-yoq')) assert.equal(p.version, null);
      const order = p.attention.map((a) => ATTENTION_ORDER.indexOf(a));
      assert.ok(order.every((x, i) => x >= 0 && (i === 0 || x > order[i - 1])), `${p.name}: ${p.attention}`);
      assert.ok(['play', 'web', 'server', 'dev'].includes(p.deployStatus));
      assert.ok(['auto', 'override', 'marker'].includes(p.deploySource));
    }
  });

  test('git facts match what the generator made', () => {
    const gen = Date.parse(doc.generatedAt);
    for (const r of truth.repos) {
      const p = doc.projects.find((x) => x.path === r.path);
      assert.ok(p, r.path);
      const g = p.git;
      assert.equal(g.commitCount, r.commits, `${r.name} commits`);
      assert.equal(g.ahead, r.ahead, `${r.name} ahead`);
      assert.equal(g.behind, r.behind, `${r.name} behind`);
      assert.equal(g.dirty, r.dirty, `${r.name} dirty`);
      assert.equal(g.branchCount, r.branches, `${r.name} branches`);
      assert.equal(g.lastTag, r.lastTag, `${r.name} tag`);
      assert.equal(g.branch, 'main');
      const activity = new Array(30).fill(0);
      for (const sec of r.times) {
        const diff = localDay(gen) - localDay(sec * 1000);
        if (diff >= 0 && diff < 30) activity[29 - diff]++;
      }
      assert.deepEqual(g.activity, activity, `${r.name} activity`);
      assert.equal(p.remote ? p.remote.provider : null, r.remote ? 'github' : null);
    }
    const grouped = doc.projects.filter((p) => p.path.startsWith('clients/'));
    assert.equal(grouped.length, 2);
  });
});

describe('failures and the atomic write', () => {
  test('a missing root fails with a last standard-error line naming XATO', async () => {
    const dir = tmpDir();
    const out = path.join(dir, 'out', 'projects.json');
    const r = await runScan(path.join(dir, 'no-such-folder'), { out });
    assert.notEqual(r.code, 0);
    const last = r.stderr.trim().split('\n').pop();
    assert.match(last, /XATO/);
    assert.match(last, /no-such-folder/);
    assert.equal(fs.existsSync(out), false);
  });

  test('bad arguments fail the same way', async () => {
    const r = await new Promise((resolve) => {
      const c = spawn(process.execPath, [SCANNER, '--root'], { env: ENV });
      let err = '';
      c.stderr.on('data', (d) => { err += d; });
      c.on('close', (code) => resolve({ code, err }));
    });
    assert.notEqual(r.code, 0);
    assert.match(r.err.trim().split('\n').pop(), /XATO/);
  });

  test('an unwritable output keeps the old document and fails', async () => {
    const root = tmpDir();
    fs.mkdirSync(path.join(root, 'p'));
    fs.writeFileSync(path.join(root, 'p', 'a.txt'), 'x');
    const out = path.join(tmpDir(), 'projects.json');
    fs.mkdirSync(out); // a folder where the file should go
    const r = await runScan(root, { out, args: ['--pretty', '--no-cache'] });
    assert.notEqual(r.code, 0);
    assert.match(r.stderr.trim().split('\n').pop(), /XATO/);
    assert.ok(fs.statSync(out).isDirectory());
  });

  test('a reader never sees a partial document', async () => {
    const root = tmpDir();
    generateWorkspace({ dir: root, count: 4, seed: 3 });
    const outDir = tmpDir();
    const out = path.join(outDir, 'projects.json');
    fs.writeFileSync(out, JSON.stringify({ old: true }));
    let reads = 0;
    let running = true;
    const reader = (async () => {
      while (running) {
        const text = fs.readFileSync(out, 'utf8');
        JSON.parse(text); // throws on a partial file
        reads++;
        await new Promise((r) => setImmediate(r));
      }
    })();
    for (let i = 0; i < 3; i++) {
      const r = await runScan(root, { out, args: ['--pretty', '--no-cache'] });
      assert.equal(r.code, 0, r.stderr);
    }
    running = false;
    await reader;
    assert.ok(reads > 10);
    assert.deepEqual(fs.readdirSync(outDir).filter((f) => f.endsWith('.tmp')), []);
  });
});

test('the shipped snapshot is a scanned document whose root no user has', () => {
  const snap = JSON.parse(fs.readFileSync(path.join(REPO_ROOT, 'resources/snapshot/projects.json'), 'utf8'));
  assert.deepEqual(Object.keys(snap), TOP_KEYS);
  assert.equal(typeof snap.root, 'string');
  assert.equal(fs.existsSync(snap.root), false);
  assert.equal(snap.summary.total, snap.projects.length);
  assert.ok(snap.projects.length > 0);
  for (const p of snap.projects) assert.deepEqual(Object.keys(p), PROJECT_KEYS);
  assert.ok(!JSON.stringify(snap).includes('/tmp/'));
});
