// A copy of zelvaroctl in a temporary folder, so that a test chooses the resource files
// beside it (scanner/scan.mjs, snapshot/projects.json) without touching the build folder.
import { copyFileSync, chmodSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { spawnSync } from 'node:child_process';
import { zelvaroctl } from './support.mjs';

export function makeRig() {
  const dir = mkdtempSync(join(tmpdir(), 'zelvaro-rig-'));
  const ctl = join(dir, 'zelvaroctl');
  copyFileSync(zelvaroctl, ctl);
  chmodSync(ctl, 0o755);
  return {
    dir,
    ctl,
    // Places (or with null removes) a resource file beside the copy.
    resource(relative, content) {
      const path = join(dir, relative);
      if (content === null) return rmSync(path, { force: true });
      mkdirSync(dirname(path), { recursive: true });
      writeFileSync(path, content);
      return path;
    },
    invoke(env, command, args) {
      const argv = ['invoke', command];
      if (args !== undefined) argv.push(JSON.stringify(args));
      const r = spawnSync(ctl, argv, { env, encoding: 'utf8', timeout: 60_000, maxBuffer: 64 << 20 });
      const lines = r.stdout.split('\n').filter(Boolean).map((l) => JSON.parse(l));
      return { status: r.status, stderr: r.stderr, lines, answer: lines.at(-1), events: lines.slice(0, -1) };
    },
    cleanup: () => rmSync(dir, { recursive: true, force: true }),
  };
}
