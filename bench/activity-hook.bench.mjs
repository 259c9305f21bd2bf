// How long the assistant waits for the Stop hook, against a bare Node.js start measured in
// the same run. The hook should stay a small multiple of the baseline and well under a
// second in absolute terms.
//
//   node bench/activity-hook.bench.mjs [runs]

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const runs = Number(process.argv[2]) || 15;
const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const hook = path.join(repo, 'resources/tools/activity-hook.mjs');
const base = fs.mkdtempSync(path.join(os.tmpdir(), 'zelvaro-bench-'));
const env = { PATH: process.env.PATH, HOME: path.join(base, 'home'), XDG_DATA_HOME: path.join(base, 'data'), COMPUTERNAME: 'BENCH' };
const cwd = path.join(base, 'projects', 'app');
fs.mkdirSync(cwd, { recursive: true });

// A long session transcript (about 8 MB) whose last record is the answer.
const transcript = path.join(base, 'session.jsonl');
const filler = JSON.stringify({ type: 'assistant', message: { id: 'm', content: [{ type: 'text', text: 'x'.repeat(4000) }] } });
const user = JSON.stringify({ type: 'user', message: { role: 'user', content: 'next' } });
fs.writeFileSync(transcript, `${`${filler}\n${user}\n`.repeat(2000)}${JSON.stringify({ type: 'assistant', message: { id: 'last', content: [{ type: 'text', text: 'Done.' }] } })}\n`);

const answer = `# Result\n\n${'Some explanation with a token=Zx8kQ2vL9pW3 inside. '.repeat(150)}`;

function median(cmdArgs, input) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const t0 = process.hrtime.bigint();
    const r = spawnSync(process.execPath, cmdArgs, { input, env, cwd });
    if (r.status !== 0) throw new Error(`exit ${r.status}: ${r.stderr}`);
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

try {
  const baseline = median(['-e', 'process.stdin.resume(); process.stdin.on("end", () => {})'], '{}');
  const withMessage = median([hook], JSON.stringify({ session_id: 'b', cwd, last_assistant_message: answer }));
  const fromTranscript = median([hook], JSON.stringify({ cwd, transcript_path: transcript }));
  const row = (name, ms) => console.log(`${name.padEnd(34)} ${ms.toFixed(1).padStart(7)} ms  ${(ms / baseline).toFixed(2)}x`);
  row('node start (baseline)', baseline);
  row('hook, last_assistant_message', withMessage);
  row('hook, 8 MB transcript', fromTranscript);
} finally {
  fs.rmSync(base, { recursive: true, force: true });
}
