import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { mergeLines } from '../../tools/activity-sync.mjs';
import { SYNC_SCRIPT, git, run, tempDir } from './helpers.mjs';

// The sync runs with no git identity configured, as on a fresh computer.
const syncEnv = () => ({ PATH: process.env.PATH, HOME: os.tmpdir(), GIT_CONFIG_NOSYSTEM: '1', GIT_CONFIG_GLOBAL: '/dev/null', LANG: 'C.UTF-8' });

let clock = Date.parse('2025-03-01T10:00:00.000Z');
function entry(project, title, machine) {
  clock += 1000;
  return JSON.stringify({ ts: new Date(clock).toISOString(), project, title, summary: '', kind: 'javob', status: 'done', machine });
}

/** One simulated computer: its application-data folder and its projects root. */
function computer(base, id, root) {
  const appdata = path.join(base, id, 'appdata');
  const local = path.join(appdata, 'activity');
  fs.mkdirSync(local, { recursive: true });
  return {
    id,
    root,
    appdata,
    local,
    /** The hook's part: append lines to a local journal. */
    write(project, ...titles) {
      const lines = titles.map((t) => entry(project, t, id));
      fs.appendFileSync(path.join(local, `${project}.jsonl`), lines.map((l) => `${l}\n`).join(''));
      return lines;
    },
    async sync() {
      const r = await run(process.execPath, [SYNC_SCRIPT, '--meta', root, '--appdata', appdata, '--machine', id], { env: syncEnv() });
      assert.equal(r.code, 0, r.stdout + r.stderr);
      assert.match(r.stdout, /^[^\n]+\n$/, `one line on stdout: ${JSON.stringify(r.stdout)}`);
      return r.stdout.trim();
    },
    /** The lines of `machine`'s journal for `project` as this computer's projects root holds them. */
    seen(machine, project) {
      const file = path.join(root, '_activity', machine, `${project}.jsonl`);
      return fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
    },
  };
}

/**
 * Two computers whose projects roots are clones of one bare repository, or, with
 * `inActivity`, plain folders whose `_activity` folder is the clone.
 */
function twoClones(t, { inActivity = false } = {}) {
  const base = tempDir(t, 'zelvaro-sync-');
  const bare = path.join(base, 'shared.git');
  git(base, 'init', '-q', '--bare', '-b', 'main', bare);
  const clone = (id) => {
    const root = path.join(base, id, 'projects');
    fs.mkdirSync(root, { recursive: true });
    git(base, 'clone', '-q', bare, inActivity ? path.join(root, '_activity') : root);
    return computer(base, id, root);
  };
  return { base, bare, a: clone('PC-A'), b: clone('PC-B') };
}

test('two computers exchange journals through one bare repository', async (t) => {
  const { bare, a, b } = twoClones(t);
  const aApp = a.write('app', 'a1', 'a2');
  const bApp = b.write('app', 'b1');
  const bLib = b.write('lib', 'b2');
  const aLocalBefore = fs.readFileSync(path.join(a.local, 'app.jsonl'), 'utf8');

  assert.equal(await a.sync(), 'Sinxronlandi: 2 ta yozuv yuborildi, 0 ta yozuv qabul qilindi.');
  assert.equal(await b.sync(), 'Sinxronlandi: 2 ta yozuv yuborildi, 2 ta yozuv qabul qilindi.');
  assert.equal(await a.sync(), 'Sinxronlandi: 0 ta yozuv yuborildi, 2 ta yozuv qabul qilindi.');

  assert.deepEqual(a.seen('PC-B', 'app'), bApp);
  assert.deepEqual(a.seen('PC-B', 'lib'), bLib);
  assert.deepEqual(b.seen('PC-A', 'app'), aApp);
  assert.equal(fs.readFileSync(path.join(a.local, 'app.jsonl'), 'utf8'), aLocalBefore, 'local journals are only read');
  assert.match(fs.readFileSync(path.join(a.root, '_activity', '.gitattributes'), 'utf8'), /^\*\.jsonl merge=union$/m);

  // A second run changes nothing anywhere.
  const heads = () => [git(a.root, 'rev-parse', 'HEAD'), git(b.root, 'rev-parse', 'HEAD'), git(bare, 'rev-parse', 'main')];
  const before = heads();
  assert.equal(await a.sync(), "Yangi yozuv yo'q — hammasi sinxron.");
  assert.equal(await b.sync(), "Yangi yozuv yo'q — hammasi sinxron.");
  assert.deepEqual(heads(), before);
  assert.equal(git(a.root, 'status', '--porcelain'), '');

  // Every commit touches only its own machine's folder (and the attributes file).
  for (const c of [a, b]) {
    const files = git(bare, 'log', '--format=', '--name-only', `--author=zelvaro@${c.id}`).split('\n').filter(Boolean);
    assert.ok(files.length > 0);
    for (const f of files) assert.ok(f.startsWith(`_activity/${c.id}/`) || f === '_activity/.gitattributes', f);
  }
});

test('new lines on both sides at the same time merge without loss', async (t) => {
  const { bare, a, b } = twoClones(t, { inActivity: true });
  a.write('app', 'a0');
  await a.sync();
  await b.sync();

  const aNew = [...a.write('app', 'a1', 'a2'), ...a.write('web', 'a3')];
  const bNew = b.write('app', 'b1', 'b2');
  // Both push at once: one of them is rejected, fetches, rebases and pushes again.
  const results = await Promise.all([a.sync(), b.sync()]);
  for (const r of results) assert.match(r, /^Sinxronlandi: /);
  await a.sync();
  await b.sync();

  assert.deepEqual(b.seen('PC-A', 'app').slice(1), aNew.slice(0, 2));
  assert.deepEqual(b.seen('PC-A', 'web'), aNew.slice(2));
  assert.deepEqual(a.seen('PC-B', 'app'), bNew);
  assert.deepEqual(git(bare, 'ls-tree', '-r', '--name-only', 'main').split('\n').sort(), ['.gitattributes', 'PC-A/app.jsonl', 'PC-A/web.jsonl', 'PC-B/app.jsonl']);
});

test('one journal changed in two clones merges by union', async (t) => {
  // Two computers that were given the same identity write to the same file.
  const { a, b } = twoClones(t);
  const twinA = computer(path.dirname(path.dirname(a.appdata)), 'TWIN', a.root);
  const twinB = computer(path.join(path.dirname(path.dirname(b.appdata)), 'other'), 'TWIN', b.root);
  const first = twinA.write('app', 'from A');
  await twinA.sync();
  const second = twinB.write('app', 'from B');
  assert.match(await twinB.sync(), /^Sinxronlandi: 1 ta yozuv yuborildi/);
  await twinA.sync();

  const merged = twinA.seen('TWIN', 'app');
  assert.deepEqual([...merged].sort(), [...first, ...second].sort());
  assert.deepEqual(twinB.seen('TWIN', 'app').sort(), [...merged].sort());
});

test('without git the folder is the transport; lines are merged, never lost', async (t) => {
  const base = tempDir(t, 'zelvaro-sync-');
  const root = path.join(base, 'projects');
  fs.mkdirSync(root);
  const pc = computer(base, 'PC', root);
  const mine = path.join(root, '_activity', 'PC');
  const other = path.join(root, '_activity', 'OTHER');
  fs.mkdirSync(mine, { recursive: true });
  fs.mkdirSync(other, { recursive: true });
  // A line that only this folder still has (say, from before a reinstall) and another
  // computer's journal that must stay untouched.
  const old = entry('app', 'kept from an earlier install', 'PC');
  fs.writeFileSync(path.join(mine, 'app.jsonl'), `${old}\n`);
  fs.writeFileSync(path.join(mine, '.app.jsonl.4242.tmp'), 'left by a run that was killed');
  fs.writeFileSync(path.join(other, 'app.jsonl'), `${entry('app', 'theirs', 'OTHER')}\n`);
  const otherStat = fs.statSync(path.join(other, 'app.jsonl'));

  const lines = pc.write('app', 'one', 'two');
  fs.appendFileSync(path.join(pc.local, 'app.jsonl'), `${lines[0]}\n`); // a duplicate
  fs.appendFileSync(path.join(pc.local, 'app.jsonl'), lines[1].slice(0, 20)); // still being written
  fs.writeFileSync(path.join(pc.local, 'notes.txt'), 'not a journal');
  fs.writeFileSync(path.join(pc.local, '.hidden.jsonl'), `${entry('x', 'hidden', 'PC')}\n`);

  assert.equal(await pc.sync(), "2 ta yangi yozuv _activity/PC papkasiga yozildi (git yo'q — papkaning o'zi sinxronlanadi).");
  assert.deepEqual(pc.seen('PC', 'app'), [old, ...lines]);
  assert.deepEqual(fs.readdirSync(mine), ['app.jsonl']);
  assert.equal(fs.statSync(path.join(other, 'app.jsonl')).mtimeMs, otherStat.mtimeMs);

  assert.equal(await pc.sync(), "Yangi yozuv yo'q (git yo'q — _activity papkasining o'zi sinxronlanadi).");

  // The half-written line is finished later and arrives with the next run.
  fs.appendFileSync(path.join(pc.local, 'app.jsonl'), `${lines[1].slice(20)}\n`);
  const late = pc.write('app', 'three');
  const results = await Promise.all([pc.sync(), pc.sync()]); // a manual and an automatic run overlap
  assert.ok(results.some((r) => r.startsWith('1 ta yangi yozuv')), results.join(' / '));
  assert.deepEqual(pc.seen('PC', 'app'), [old, ...lines, ...late]);
  assert.deepEqual(fs.readdirSync(mine), ['app.jsonl'], 'no temporary files left behind');
});

test('a repository without a remote, or with an unreachable one, keeps the local commit', async (t) => {
  const base = tempDir(t, 'zelvaro-sync-');
  const root = path.join(base, 'projects');
  fs.mkdirSync(root);
  git(root, 'init', '-q', '-b', 'main');
  // The user's own work in the same repository must not be swept into our commits.
  fs.writeFileSync(path.join(root, 'README.md'), 'mine\n');
  git(root, 'add', 'README.md');
  const pc = computer(base, 'PC', root);
  pc.write('app', 'one', 'two');

  assert.equal(await pc.sync(), 'Git remote sozlanmagan: 2 ta yangi yozuv faqat mahalliy commit qilindi.');
  assert.equal(git(root, 'log', '--oneline').split('\n').length, 1);
  assert.deepEqual(git(root, 'show', '--name-only', '--format=', 'HEAD').split('\n').sort(), ['_activity/.gitattributes', '_activity/PC/app.jsonl']);
  assert.equal(git(root, 'diff', '--cached', '--name-only'), 'README.md', 'the user\'s staged file is still staged, not committed');

  git(root, 'remote', 'add', 'origin', path.join(base, 'missing.git'));
  pc.write('app', 'three');
  assert.equal(await pc.sync(), "Remote bilan aloqa yo'q: 3 ta yozuv mahalliy commitda kutmoqda.");
  assert.equal(git(root, 'log', '--oneline').split('\n').length, 2);

  // Once the remote exists, everything that waited is sent.
  const bare = path.join(base, 'missing.git');
  git(base, 'init', '-q', '--bare', '-b', 'main', bare);
  git(root, 'commit', '-q', '-m', 'user work'); // the user commits their file meanwhile
  assert.equal(await pc.sync(), 'Sinxronlandi: 3 ta yozuv yuborildi, 0 ta yozuv qabul qilindi.');
  assert.equal(git(bare, 'rev-parse', 'main'), git(root, 'rev-parse', 'HEAD'));
});

test('bad arguments and a missing root give one line and a failing exit code', async (t) => {
  const base = tempDir(t, 'zelvaro-sync-');
  const cases = [
    [[], 2],
    [['--meta', base, '--appdata', base], 2],
    [['--meta', base, '--appdata', base, '--machine', '../escape'], 2],
    [['--meta', base, '--appdata', base, '--machine', 'PC', '--extra'], 2],
    [['--meta', path.join(base, 'nope'), '--appdata', base, '--machine', 'PC'], 1],
  ];
  for (const [args, code] of cases) {
    const r = await run(process.execPath, [SYNC_SCRIPT, ...args], { env: syncEnv() });
    assert.equal(r.code, code, args.join(' '));
    assert.match(r.stdout, /^[^\n]+\n$/, args.join(' '));
  }
  assert.ok(!fs.existsSync(path.join(base, 'escape')));
});

test('merging keeps every line once, in time order', () => {
  const l = (ts, title) => JSON.stringify({ ts, project: 'p', title });
  const ours = [l('2025-01-01T00:00:01.000Z', 'a'), 'not json, follows a', l('2025-01-01T00:00:05.000Z', 'c')];
  const theirs = [l('2025-01-01T00:00:03.000Z', 'b'), l('2025-01-01T00:00:01.000Z', 'a'), l('2025-01-01T00:00:05.000Z', 'c2')];
  const merged = mergeLines(ours, theirs);
  assert.deepEqual(merged.lines, [ours[0], ours[1], theirs[0], ours[2], theirs[2]]);
  assert.equal(merged.added, 2);
});
