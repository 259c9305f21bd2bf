#!/usr/bin/env node
// Writes the projects document for the page's browser preview (ui/public/projects.json):
//   node scripts/scan-preview.mjs [ROOT]
// ROOT defaults to $ZELVARO_ROOT; without either, a demo workspace is generated once in the
// temporary folder and scanned, so that the preview always has something to show.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { generateWorkspace } from './demo-workspace.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
let root = process.argv[2] || process.env.ZELVARO_ROOT || '';
if (!root) {
  root = path.join(os.tmpdir(), 'zelvaro-demo-workspace');
  if (!fs.existsSync(root)) {
    console.log(`Demo ish-makoni yaratilmoqda: ${root}`);
    generateWorkspace({ dir: root, count: 24, seed: 7 });
  }
}
const out = path.join(repo, 'ui', 'public', 'projects.json');
fs.mkdirSync(path.dirname(out), { recursive: true });
// no cache file: it would sit in public/ and be served and bundled with the page
const r = spawnSync(process.execPath, [path.join(repo, 'resources/scanner/scan.mjs'), '--root', root, '--out', out, '--pretty', '--no-cache'], { stdio: 'inherit' });
process.exitCode = r.status ?? 1;
if (r.status === 0) console.log(`Yozildi: ${path.relative(process.cwd(), out)}`);
