// Git facts of the projects document against the truth of repositories built here.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';
import { byName, DAY, git, localDay, makeRepo, runScan, tmpDir, write } from './helpers.mjs';

const HOUR = 3600000;

describe('git facts', () => {
  let root;
  let doc;
  let result;
  const now = Date.now();
  // commit ages chosen around the 7- and 30-day edges and across local midnight
  const ages = [0.05, 0.9, 2, 6.2, 6.9, 7.6, 12, 29.4, 30.5, 44, 70];
  const times = ages.map((a) => now - a * DAY);
  const alice = ['Alice', 'alice@example.uz'];
  const aliceOld = ['alice', 'alice@old.example.uz'];
  const bob = ['Bob', 'bob@example.uz'];

  before(async () => {
    root = tmpDir();
    // history: three addresses, two people once the mailmap joins Alice's addresses
    const commits = times.slice().reverse().map((ms, i) => ({
      ms,
      author: [alice, aliceOld, bob][i % 3],
      files: { [`f${i % 4}.txt`]: `line ${i}\n`, ...(i === 0 ? { '.mailmap': 'Alice <alice@example.uz> <alice@old.example.uz>\n' } : {}) },
      message: `commit ${i}\n\nbody text`,
    }));
    const hist = makeRepo(path.join(root, 'history'), commits);
    git(hist, ['tag', 'v0.1.0', 'HEAD~5']);
    git(hist, ['tag', '-a', 'v0.2.0', '-m', 'release', 'HEAD~1']);
    git(hist, ['tag', 'unreachable', 'HEAD']);
    git(hist, ['branch', 'feature/a']);
    git(hist, ['branch', 'feature/b']);
    git(hist, ['pack-refs', '--all']);
    git(hist, ['branch', 'loose-one']);
    git(hist, ['checkout', '-q', '-b', 'side']);
    git(hist, ['commit', '-q', '--allow-empty', '-m', 'side only']);
    git(hist, ['tag', 'side-tag']);
    git(hist, ['checkout', '-q', 'main']);
    git(hist, ['tag', '-d', 'unreachable']);
    // dirty: one modified, one staged, one deleted, two untracked in a new folder
    write(hist, { 'f0.txt': 'changed\n', 'f1.txt': 'staged\n', 'new/a.txt': 'a\n', 'new/b.txt': 'b\n' });
    git(hist, ['add', 'f1.txt']);
    fs.rmSync(path.join(hist, 'f2.txt'));

    // ahead 2 and behind 1 against a local upstream
    const bare = path.join(root, '_remote.git');
    git(root, ['init', '-q', '--bare', bare]);
    const up = makeRepo(path.join(root, 'upstream-work'), [{ files: { 'a.txt': '1\n' } }, { files: { 'a.txt': '2\n' } }]);
    git(up, ['remote', 'add', 'origin', bare]);
    git(up, ['push', '-q', 'origin', 'main']);
    const clone = path.join(root, 'tracking');
    git(root, ['clone', '-q', bare, clone]);
    write(up, { 'b.txt': 'upstream\n' });
    git(up, ['add', '-A']);
    git(up, ['commit', '-q', '-m', 'upstream change']);
    git(up, ['push', '-q', 'origin', 'main']);
    git(clone, ['fetch', '-q']);
    write(clone, { 'c.txt': '1\n' });
    git(clone, ['add', '-A']);
    git(clone, ['commit', '-q', '-m', 'local 1']);
    git(clone, ['commit', '-q', '--allow-empty', '-m', 'local 2']);
    fs.rmSync(up, { recursive: true });

    // unborn branch with an untracked file; detached HEAD; shallow clone
    const unborn = path.join(root, 'unborn');
    fs.mkdirSync(unborn);
    git(unborn, ['init', '-q', '-b', 'trunk']);
    write(unborn, { 'draft.py': 'print(1)\n' });
    const detached = makeRepo(path.join(root, 'detached'), [{ files: { 'a.txt': '1\n' } }, { files: { 'a.txt': '2\n' } }]);
    git(detached, ['checkout', '-q', '--detach', 'HEAD~1']);
    git(root, ['clone', '-q', '--depth', '1', `file://${clone}`, path.join(root, 'shallow')]);

    // a worktree (its .git is a file) of the history repository
    git(hist, ['worktree', 'add', '-q', path.join(root, 'wt-feature'), 'feature/a']);

    // credentials in the remote URL
    const cred = makeRepo(path.join(root, 'secret-remote'));
    git(cred, ['remote', 'add', 'origin', 'https://ali:ghp_SECRETTOKEN123@github.com/ali/pay-app.git?token=SECRET2']);
    const scp = makeRepo(path.join(root, 'scp-remote'));
    git(scp, ['remote', 'add', 'upstream', 'git@gitlab.com:team/sub/tool.git']);

    result = await runScan(root);
    doc = result.doc;
  });

  test('scan succeeds and lists every repository', () => {
    assert.equal(result.code, 0, result.stderr);
    const names = doc.projects.map((p) => p.name).sort();
    assert.deepEqual(names, ['detached', 'history', 'scp-remote', 'secret-remote', 'shallow', 'tracking', 'unborn', 'wt-feature']);
    assert.ok(doc.projects.every((p) => p.hasGit));
  });

  test('counts, days and activity follow the commit history', () => {
    const p = byName(doc, 'history');
    const gen = Date.parse(doc.generatedAt);
    assert.equal(p.git.commitCount, ages.length);
    const activity = new Array(30).fill(0);
    for (const ms of times) {
      const diff = localDay(gen) - localDay(ms);
      if (diff >= 0 && diff < 30) activity[29 - diff]++;
    }
    assert.deepEqual(p.git.activity, activity);
    assert.equal(p.git.commitsLast30, activity.reduce((a, b) => a + b, 0));
    assert.equal(p.git.commitsLast7, activity.slice(23).reduce((a, b) => a + b, 0));
    assert.equal(p.git.recentCommits, p.git.commitsLast30);
    assert.equal(p.git.contributors, 2, 'the mailmap joins two addresses of one author');
    // last commit: subject only, own offset, short hash
    const last = p.git.lastCommit;
    assert.match(last.hash, /^[0-9a-f]{7,}$/);
    assert.equal(last.message, `commit ${ages.length - 1}`);
    assert.match(last.date, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\+05:00$/);
    assert.equal(Date.parse(last.date), Math.floor(times[0] / 1000) * 1000);
    assert.equal(p.git.lastActivity, new Date(Date.parse(last.date)).toISOString());
    assert.equal(p.git.daysSinceActivity, Math.floor((gen - Date.parse(p.git.lastActivity)) / DAY));
  });

  test('branches, tags and dirty files', () => {
    const p = byName(doc, 'history');
    assert.equal(p.git.branch, 'main');
    // main, feature/a, feature/b (packed), loose-one, side
    assert.equal(p.git.branchCount, 5);
    // the newest tag reachable from HEAD; tags on other branches do not count
    assert.equal(p.git.lastTag, 'v0.2.0');
    // modified, staged, deleted, and two untracked files
    assert.equal(p.git.dirty, 5);
    assert.ok(p.attention.includes('dirty'));
    assert.equal(p.git.ahead, null, 'no upstream: unknown, not zero');
    assert.equal(p.git.behind, null);
  });

  test('ahead and behind against a local upstream', () => {
    const p = byName(doc, 'tracking');
    assert.equal(p.git.ahead, 2);
    assert.equal(p.git.behind, 1);
    assert.equal(p.git.dirty, 0);
    assert.ok(p.attention.includes('push-kerak'));
    assert.equal(p.remote.provider, 'local');
  });

  test('unborn, detached, shallow and worktree repositories', () => {
    const unborn = byName(doc, 'unborn');
    assert.equal(unborn.git.branch, 'trunk');
    assert.equal(unborn.git.commitCount, 0);
    assert.equal(unborn.git.lastCommit, null);
    assert.equal(unborn.git.dirty, 1);
    assert.deepEqual(unborn.git.activity, new Array(30).fill(0));
    assert.equal(typeof unborn.git.lastActivity, 'string');
    assert.ok(!unborn.attention.includes('xato'));
    assert.equal(unborn.languages[0].lang, 'Python');

    const det = byName(doc, 'detached');
    assert.equal(det.git.branch, null);
    assert.equal(det.git.commitCount, 1);
    assert.ok(!det.attention.includes('xato'));

    const shallow = byName(doc, 'shallow');
    assert.equal(shallow.git.commitCount, 1);
    assert.ok(!shallow.attention.includes('xato'));

    const wt = byName(doc, 'wt-feature');
    assert.equal(wt.git.branch, 'feature/a');
    assert.equal(wt.git.branchCount, 5);
    assert.equal(wt.fileCount, 5, 'tracked files come from the worktree index');
    assert.ok(!wt.attention.includes('xato'));
  });

  test('remote URLs lose user names, passwords and query strings everywhere', () => {
    const p = byName(doc, 'secret-remote');
    assert.deepEqual(p.remote, { url: 'https://github.com/ali/pay-app', provider: 'github', slug: 'ali/pay-app' });
    const scp = byName(doc, 'scp-remote');
    assert.deepEqual(scp.remote, { url: 'https://gitlab.com/team/sub/tool', provider: 'gitlab', slug: 'sub/tool' });
    const all = JSON.stringify(doc) + result.stdout + result.stderr;
    assert.ok(!all.includes('SECRET'), 'no secret in the document or the output');
    assert.ok(!all.includes('ali:'), 'no user name either');
  });
});

describe('a repository that git refuses', { skip: process.getuid?.() !== 0 && 'needs root to give a folder to another owner' }, () => {
  test('unsafe ownership is reported as xato with the facts read from .git', async () => {
    const root = tmpDir();
    const repo = makeRepo(path.join(root, 'foreign'), [{ files: { 'main.go': 'package main\n', 'go.mod': 'module x\n' } }]);
    git(repo, ['remote', 'add', 'origin', 'https://github.com/o/foreign.git']);
    makeRepo(path.join(root, 'own'));
    for (const p of [repo, ...fs.readdirSync(repo, { recursive: true }).map((f) => path.join(repo, f))]) {
      fs.lchownSync(p, 65534, 65534);
    }
    const r = await runScan(root);
    assert.equal(r.code, 0, r.stderr);
    const p = byName(r.doc, 'foreign');
    assert.equal(p.hasGit, true);
    assert.equal(p.attention[0], 'xato');
    assert.equal(p.git.branch, 'main');
    assert.equal(p.git.dirty, null);
    assert.equal(p.git.commitCount, null);
    assert.equal(p.remote.slug, 'o/foreign');
    assert.deepEqual(p.stacks, ['go']);
    assert.match(r.stdout, /foreign: .*dubious ownership/);
    assert.ok(!byName(r.doc, 'own').attention.includes('xato'));
  });
});
