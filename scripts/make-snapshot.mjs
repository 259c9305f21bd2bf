#!/usr/bin/env node
// Regenerates resources/snapshot/projects.json: the real scanner over a small demo
// workspace, with `root` set to a folder that no user has, so that the host never takes
// the snapshot's root for a real one.
//   node scripts/make-snapshot.mjs [--count N] [--seed S]

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { generateWorkspace } from './demo-workspace.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..');
export const SNAPSHOT_ROOT = '/zelvaro-namuna/loyihalar';

const args = process.argv.slice(2);
const opt = (name, dflt) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : dflt;
};
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvaro-snapshot-'));
try {
  const ws = path.join(tmp, 'loyihalar');
  generateWorkspace({ dir: ws, count: opt('--count', 12), seed: opt('--seed', 7) });
  const out = path.join(tmp, 'out', 'projects.json');
  const r = spawnSync(process.execPath, [path.join(repo, 'resources/scanner/scan.mjs'), '--root', ws, '--out', out, '--pretty', '--no-cache'], { stdio: 'inherit' });
  if (r.status !== 0) throw new Error(`skaner xato bilan tugadi (exit ${r.status})`);
  const doc = JSON.parse(fs.readFileSync(out, 'utf8'));
  doc.root = SNAPSHOT_ROOT;
  const text = JSON.stringify(doc, null, 2);
  if (text.includes(tmp)) throw new Error('vaqtinchalik papka yo\'li hujjatda qoldi');
  const dest = path.join(repo, 'resources/snapshot/projects.json');
  fs.writeFileSync(dest, text);
  console.log(`${path.relative(repo, dest)}: ${doc.summary.total} loyiha`);
} finally {
  fs.rmSync(tmp, { recursive: true, force: true });
}
