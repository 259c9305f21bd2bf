// The incremental cache: an unchanged project reuses its facts without a git process,
// and every change, down to an unstaged edit of the same size, shows up in the next scan.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { test } from 'node:test';
import { byName, git, makeRepo, runScan, tmpDir, write } from './helpers.mjs';

// Timestamps this close to a scan are not trusted by the cache (coarse file-system clocks).
const RACY_MS = 3000;

function stats(stdout) {
  const m = /Tayyor: (\d+) loyiha, (\d+) tasi keshdan, (\d+) git jarayoni/.exec(stdout);
  assert.ok(m, stdout);
  return { total: Number(m[1]), reused: Number(m[2]), git: Number(m[3]) };
}

const stable = (doc) => JSON.stringify({ ...doc, generatedAt: 0, scanMs: 0 });

test('rescan reuses unchanged projects and sees every change', async () => {
  const root = tmpDir();
  const out = path.join(tmpDir(), 'projects.json');
  makeRepo(path.join(root, 'edit'), [{ files: { 'src/a.js': 'const a = 1;\n' } }]);
  const logs = makeRepo(path.join(root, 'logs'), [{ files: { '.gitignore': '*.log\n', 'README.md': '# L\n' } }]);
  write(logs, { 'logs/run.log': 'x\n' });
  makeRepo(path.join(root, 'commit'), [{ files: { 'a.txt': '1\n' } }]);
  makeRepo(path.join(root, 'branch'), [{ files: { 'a.txt': '1\n' } }]);
  makeRepo(path.join(root, 'still'), [{ files: { 'a.txt': '1\n' } }]);
  write(path.join(root, 'plain'), { 'notes.md': '# N\n' });
  await sleep(RACY_MS + 500);

  const cold = await runScan(root, { out });
  assert.equal(cold.code, 0, cold.stderr);
  assert.deepEqual(stats(cold.stdout), { total: 6, reused: 0, git: 10 });

  const warm = await runScan(root, { out });
  assert.equal(warm.code, 0, warm.stderr);
  assert.deepEqual(stats(warm.stdout), { total: 6, reused: 6, git: 0 });
  assert.equal(stable(warm.doc), stable(cold.doc), 'the same document from the cache');
  assert.ok(fs.existsSync(path.join(path.dirname(out), 'projects.scan-cache.json')));

  // an unstaged edit of the same size, a new file in a folder of ignored files, a commit,
  // a new branch and a new file in a plain folder
  fs.writeFileSync(path.join(root, 'edit', 'src/a.js'), 'const b = 1;\n');
  write(logs, { 'logs/todo.txt': 'new\n' });
  write(path.join(root, 'commit'), { 'a.txt': '2\n' });
  git(path.join(root, 'commit'), ['commit', '-qam', 'two']);
  git(path.join(root, 'branch'), ['branch', 'feature']);
  write(path.join(root, 'plain'), { 'more.md': '# M\n' });

  const after = await runScan(root, { out });
  assert.equal(after.code, 0, after.stderr);
  assert.equal(stats(after.stdout).reused, 1, 'only the untouched repository is reused');
  const d = after.doc;
  assert.equal(byName(d, 'edit').git.dirty, 1);
  assert.equal(byName(d, 'logs').git.dirty, 1);
  assert.equal(byName(d, 'commit').git.commitCount, 2);
  assert.equal(byName(d, 'commit').git.dirty, 0);
  assert.equal(byName(d, 'branch').git.branchCount, 2);
  assert.equal(byName(d, 'plain').fileCount, 2);

  // facts read moments after a change are not trusted: the next scan looks again
  fs.writeFileSync(path.join(root, 'edit', 'src/a.js'), 'const c = 1;\n');
  git(path.join(root, 'edit'), ['commit', '-qam', 'c']);
  const again = await runScan(root, { out });
  assert.equal(stats(again.stdout).reused, 1);
  assert.equal(byName(again.doc, 'edit').git.dirty, 0);
  assert.equal(byName(again.doc, 'edit').git.commitCount, 2);

  // a broken cache file is ignored
  fs.writeFileSync(path.join(path.dirname(out), 'projects.scan-cache.json'), '{ broken');
  const broken = await runScan(root, { out });
  assert.equal(broken.code, 0, broken.stderr);
  assert.equal(stats(broken.stdout).reused, 0);
  assert.equal(stable(broken.doc), stable(again.doc));
});
