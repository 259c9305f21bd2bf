import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { titleOf, kindOf, summaryOf, answerFromTranscript, SUMMARY_MAX } from '../../resources/tools/activity-hook.mjs';
import { appDataOf, installHook, isolatedEnv, journal, run, runHook, tempDir, writeJson } from './helpers.mjs';

const ERRORS = 'activity-hook-errors.log';
const TS = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

/** A temporary machine: isolated home and data folders, a projects root, the installed hook. */
function machine(t, { root = true } = {}) {
  const base = tempDir(t);
  const env = isolatedEnv(base);
  const hook = installHook(env.HOME);
  const projects = path.join(base, 'projects');
  fs.mkdirSync(projects, { recursive: true });
  if (root) writeJson(path.join(appDataOf(env), 'settings.json'), { projects_root: projects });
  const activity = path.join(appDataOf(env), 'activity');
  return { base, env, hook, projects, activity, errors: path.join(appDataOf(env), ERRORS) };
}

function transcriptLine(type, content, extra = {}) {
  const message = type === 'assistant' ? { id: extra.id ?? 'msg_x', role: 'assistant', content } : { role: 'user', content };
  return JSON.stringify({ type, uuid: `u-${Math.random().toString(36).slice(2)}`, message, ...extra }) + '\n';
}

test('an answer given in the payload becomes one filtered journal line', async (t) => {
  const m = machine(t);
  const cwd = path.join(m.projects, 'My App', 'src');
  fs.mkdirSync(cwd, { recursive: true });
  const secret = 'ghp_' + 'a1B2c3D4e5'.repeat(4).slice(0, 36);
  const answer = `## **Fixed** the \`login\` bug\n\nThe token ${secret} was in the config.\n`;
  const r = await runHook(m.hook, { session_id: 's1', hook_event_name: 'Stop', cwd, stop_hook_active: false, last_assistant_message: answer }, { env: m.env, cwd });

  assert.equal(r.code, 0);
  assert.equal(r.stdout, '');
  assert.equal(r.stderr, '');
  assert.deepEqual(fs.readdirSync(m.activity), ['My-App.jsonl']);
  const raw = fs.readFileSync(path.join(m.activity, 'My-App.jsonl'), 'utf8');
  assert.ok(raw.endsWith('\n') && raw.split('\n').length === 2, 'exactly one line');
  const [entry] = journal(path.join(m.activity, 'My-App.jsonl'));
  assert.deepEqual(Object.keys(entry), ['ts', 'project', 'title', 'summary', 'kind', 'status', 'machine']);
  assert.match(entry.ts, TS);
  assert.ok(Math.abs(Date.parse(entry.ts) - Date.now()) < 60_000);
  assert.equal(entry.project, 'My App');
  assert.equal(entry.title, 'Fixed the login bug');
  assert.equal(entry.kind, 'fix');
  assert.equal(entry.status, 'done');
  assert.equal(entry.machine, 'TEST-PC');
  assert.ok(!entry.summary.includes(secret) && entry.summary.includes('[yashirildi]'), entry.summary);
  assert.ok(!raw.includes(secret));
  assert.ok(!fs.existsSync(m.errors));
});

test('the project comes from the projects root, else the git work tree, else the folder', async (t) => {
  const m = machine(t);
  const inRoot = path.join(m.projects, 'alpha', 'deep', 'er');
  const repo = path.join(m.base, 'elsewhere', 'beta-repo');
  const inRepo = path.join(repo, 'pkg', 'sub');
  const worktree = path.join(m.base, 'wt', 'gamma-wt');
  const plain = path.join(m.base, 'loose', 'Delta Dir');
  for (const d of [inRoot, inRepo, worktree, plain]) fs.mkdirSync(d, { recursive: true });
  fs.mkdirSync(path.join(repo, '.git'));
  fs.writeFileSync(path.join(worktree, '.git'), 'gitdir: /somewhere/else\n');
  // the root is reached through a symbolic link, while the assistant reports the real path
  const linkRoot = path.join(m.base, 'root-link');
  fs.symlinkSync(m.projects, linkRoot);
  writeJson(path.join(appDataOf(m.env), 'settings.json'), { projects_root: `  ${linkRoot}/ ` });

  const cases = [
    [inRoot, 'alpha', 'alpha.jsonl'],
    [m.projects, path.basename(m.projects), 'projects.jsonl'],
    [inRepo, 'beta-repo', 'beta-repo.jsonl'],
    [worktree, 'gamma-wt', 'gamma-wt.jsonl'],
    [plain, 'Delta Dir', 'Delta-Dir.jsonl'],
  ];
  for (const [cwd, project, file] of cases) {
    const r = await runHook(m.hook, { cwd, last_assistant_message: `answer in ${cwd}` }, { env: m.env });
    assert.equal(r.code, 0);
    const lines = journal(path.join(m.activity, file));
    assert.equal(lines.length, 1, `${cwd} -> ${file}`);
    assert.equal(lines[0].project, project);
  }

  // without cwd in the payload, the hook's own working directory counts
  const r = await runHook(m.hook, { last_assistant_message: 'from the process cwd' }, { env: m.env, cwd: inRoot });
  assert.equal(r.code, 0);
  assert.equal(journal(path.join(m.activity, 'alpha.jsonl')).length, 2);
});

test('without last_assistant_message the final answer is read from the transcript', async (t) => {
  const m = machine(t);
  const transcript = path.join(m.base, 'session.jsonl');
  fs.writeFileSync(
    transcript,
    transcriptLine('user', 'Please fix the build') +
      transcriptLine('assistant', [{ type: 'thinking', thinking: 'hmm' }], { id: 'msg_1' }) +
      transcriptLine('assistant', [{ type: 'text', text: 'Let me look at the build first.' }], { id: 'msg_1' }) +
      transcriptLine('assistant', [{ type: 'tool_use', id: 't1', name: 'Bash', input: {} }], { id: 'msg_1' }) +
      transcriptLine('user', [{ type: 'tool_result', tool_use_id: 't1', content: 'ok' }]) +
      JSON.stringify({ type: 'progress', data: {} }) + '\n' +
      transcriptLine('assistant', [{ type: 'text', text: '# Build fixed\n\npassword=Tr0ub4dor!3x was wrong.' }], { id: 'msg_2' }) +
      transcriptLine('assistant', [{ type: 'text', text: 'Second block of the same message.' }], { id: 'msg_2' }) +
      transcriptLine('assistant', [{ type: 'text', text: 'side chain noise' }], { id: 'msg_9', isSidechain: true }) +
      JSON.stringify({ type: 'system', subtype: 'stop_hook_summary' }) + '\n' +
      JSON.stringify({ type: 'file-history-snapshot', snapshot: {} }) + '\n',
  );
  const cwd = path.join(m.projects, 'app');
  fs.mkdirSync(cwd);
  const r = await runHook(m.hook, { session_id: 's', transcript_path: transcript, cwd }, { env: m.env });
  assert.equal(r.code, 0);
  assert.equal(r.stdout, '');
  const [entry] = journal(path.join(m.activity, 'app.jsonl'));
  assert.equal(entry.title, 'Build fixed');
  assert.equal(entry.summary, '# Build fixed\n\npassword=[yashirildi] was wrong.\n\nSecond block of the same message.');
});

test('a lagging transcript is waited for briefly; one that never catches up writes nothing', async (t) => {
  const m = machine(t);
  const cwd = path.join(m.projects, 'lag');
  fs.mkdirSync(cwd);
  const transcript = path.join(m.base, 'lag.jsonl');
  fs.writeFileSync(transcript, transcriptLine('user', 'first question') + transcriptLine('assistant', [{ type: 'text', text: 'First answer' }], { id: 'msg_a' }));
  const payload = { session_id: 'lag-1', transcript_path: transcript, cwd, stop_hook_active: false };
  await runHook(m.hook, payload, { env: m.env });

  // The next turn: the prompt is in the file, the answer arrives 150 ms after the hook started.
  fs.appendFileSync(transcript, transcriptLine('user', 'second question'));
  const late = setTimeout(() => fs.appendFileSync(transcript, transcriptLine('assistant', [{ type: 'text', text: 'Second answer' }], { id: 'msg_b' })), 150);
  const r = await runHook(m.hook, payload, { env: m.env });
  clearTimeout(late);
  assert.equal(r.code, 0);
  assert.deepEqual(journal(path.join(m.activity, 'lag.jsonl')).map((e) => e.title), ['First answer', 'Second answer']);

  // Same as above with the previous answer still last: not recorded a second time.
  fs.appendFileSync(transcript, transcriptLine('user', 'third question'));
  fs.appendFileSync(transcript, transcriptLine('assistant', [{ type: 'text', text: 'Second answer' }], { id: 'msg_b' }));
  const stale = await runHook(m.hook, payload, { env: m.env });
  assert.equal(stale.code, 0);
  assert.equal(journal(path.join(m.activity, 'lag.jsonl')).length, 2);

  // A transcript that ends with the user's prompt and never gets the answer.
  fs.appendFileSync(transcript, transcriptLine('user', 'fourth question'));
  const started = Date.now();
  const never = await runHook(m.hook, payload, { env: m.env });
  assert.equal(never.code, 0);
  assert.equal(never.stdout, '');
  assert.ok(Date.now() - started < 5000);
  assert.equal(journal(path.join(m.activity, 'lag.jsonl')).length, 2);
  assert.match(fs.readFileSync(m.errors, 'utf8'), /transcript/);
});

test('a continuation that repeats the same answer is skipped, a new answer is kept', async (t) => {
  const m = machine(t);
  const cwd = path.join(m.projects, 'loop');
  fs.mkdirSync(cwd);
  const send = (active, text) => runHook(m.hook, { session_id: 'loop-1', cwd, stop_hook_active: active, last_assistant_message: text }, { env: m.env });
  await send(false, 'All tests pass.');
  await send(true, 'All tests pass.'); // forced to continue, nothing new said
  await send(true, 'Also updated the changelog.');
  await send(true, 'Also updated the changelog.');
  await send(false, 'All tests pass.'); // the user asked again and got the same reply
  assert.deepEqual(
    journal(path.join(m.activity, 'loop.jsonl')).map((e) => e.title),
    ['All tests pass.', 'Also updated the changelog.', 'All tests pass.'],
  );
});

test('every failure path exits 0 with nothing on standard output', async (t) => {
  const m = machine(t);
  const cwd = path.join(m.projects, 'fails');
  fs.mkdirSync(cwd);
  const good = { cwd, last_assistant_message: 'hello' };
  const bareHook = installHook(path.join(m.base, 'nofilter-home'), { withFilter: false });
  const brokenData = isolatedEnv(path.join(m.base, 'broken'));
  fs.mkdirSync(appDataOf(brokenData), { recursive: true });
  fs.writeFileSync(path.join(appDataOf(brokenData), 'activity'), 'a file where the folder should be');
  const noHome = { PATH: process.env.PATH };

  const cases = [
    { name: 'empty stdin', hook: m.hook, input: '', env: m.env, logged: true },
    { name: 'not JSON', hook: m.hook, input: 'not json {', env: m.env, logged: true },
    { name: 'a JSON array', hook: m.hook, input: '[1,2]', env: m.env, logged: true },
    { name: 'transcript missing', hook: m.hook, input: { cwd, transcript_path: path.join(m.base, 'nope.jsonl') }, env: m.env, logged: true },
    { name: 'no answer at all', hook: m.hook, input: { cwd }, env: m.env, logged: false },
    { name: 'another hook event', hook: m.hook, input: { ...good, hook_event_name: 'SubagentStop' }, env: m.env, logged: false },
    { name: 'secret filter missing', hook: bareHook, input: good, env: m.env, logged: true },
    { name: 'activity folder blocked', hook: m.hook, input: good, env: brokenData, logged: true, errors: path.join(appDataOf(brokenData), ERRORS) },
    { name: 'no home and no data dir', hook: m.hook, input: good, env: noHome, logged: false },
  ];
  for (const c of cases) {
    const errors = c.errors ?? m.errors;
    fs.rmSync(errors, { force: true });
    const r = await runHook(c.hook, c.input, { env: c.env, cwd });
    assert.equal(r.code, 0, c.name);
    assert.equal(r.stdout, '', c.name);
    assert.equal(r.stderr, '', c.name);
    assert.equal(fs.existsSync(errors), c.logged, `${c.name}: error file`);
  }
  assert.ok(!fs.existsSync(path.join(m.activity, 'fails.jsonl')), 'no line was written by any failing run');

  // A standard input that never closes does not hold the hook up.
  const started = Date.now();
  const r = await run(process.execPath, [m.hook], { env: m.env, cwd, input: JSON.stringify(good), delayInputMs: 3000 });
  assert.equal(r.code, 0);
  assert.ok(Date.now() - started < 2500, 'gave up waiting for stdin');
});

test('concurrent hooks append whole lines, and a cut-off last line is not glued to', async (t) => {
  const m = machine(t);
  const cwd = path.join(m.projects, 'busy');
  fs.mkdirSync(cwd);
  fs.mkdirSync(m.activity, { recursive: true });
  fs.writeFileSync(path.join(m.activity, 'busy.jsonl'), '{"ts":"2020-01-01T00:00:00.000Z","project":"bu');
  const n = 6;
  const runs = Array.from({ length: n }, (_, i) =>
    runHook(m.hook, { cwd, last_assistant_message: `Answer ${i}\n\n${String(i).repeat(SUMMARY_MAX * 2)}` }, { env: m.env }),
  );
  for (const r of await Promise.all(runs)) assert.equal(r.code, 0);
  const lines = fs.readFileSync(path.join(m.activity, 'busy.jsonl'), 'utf8').split('\n').filter(Boolean);
  assert.equal(lines.length, n + 1);
  const parsed = lines.slice(1).map((l) => JSON.parse(l));
  assert.deepEqual(parsed.map((e) => e.title).sort(), Array.from({ length: n }, (_, i) => `Answer ${i}`));
  for (const e of parsed) assert.equal(Array.from(e.summary).length, SUMMARY_MAX);
});

test('headline, summary and kind rules', () => {
  const titles = [
    ['\n\n  \n## Heading *one*\nbody', 'Heading one'],
    ['---\n> **Note:** read [the docs](https://x.test) and `npm i`', 'Note: read the docs and npm i'],
    ['- [x] Done with ~~old~~ new_name handling', 'Done with old new_name handling'],
    ['| Col A | Col B |\n|---|---|\n| 1 | 2 |', 'Col A · Col B'],
    ['```js\nconst a = 1;\n```\nAfter the code', 'After the code'],
    ['```\nonly code here\n```', 'only code here'],
    ['![logo](x.png) <b>Bold</b> text', 'logo Bold text'],
    ['', ''],
  ];
  titles.forEach(([input, expected], i) => assert.equal(titleOf(input), expected, `row ${i}`));
  const longTitle = titleOf('word '.repeat(40));
  assert.equal(Array.from(longTitle).length, 120);
  assert.ok(longTitle.endsWith('…'));

  assert.equal(summaryOf('  short  '), 'short');
  const long = summaryOf('😀'.repeat(SUMMARY_MAX + 10));
  assert.equal(Array.from(long).length, SUMMARY_MAX);
  assert.ok(long.endsWith('😀…'));

  const kinds = [
    ['Fixed the flaky login test', 'fix'],
    ["I've fixed the race in the watcher", 'fix'],
    ['fix(sync): keep lines on rebase', 'fix'],
    ['Tuzatildi: sana formati', 'fix'],
    ['Added dark mode to settings', 'feature'],
    ['feat: export to CSV', 'feature'],
    ['Implemented the conversations grid', 'feature'],
    ['Yangi funksiya: eksport', 'feature'],
    ['Released v1.4.0 to npm', 'release'],
    ['Version 2.1.0 is published', 'release'],
    ['v1.6.1 reliz qilindi', 'release'],
    ['chore(release): 3.0.0', 'release'],
    ['Here is how the fix would work', 'javob'],
    ['Fixture files explained', 'javob'],
    ['The release notes mention nothing', 'javob'],
    ['Node 20.1 is installed', 'javob'],
    ['Should I add a feature flag?', 'javob'],
  ];
  kinds.forEach(([title, kind], i) => assert.equal(kindOf(title), kind, `row ${i}: ${title}`));
});

test('transcript reading stops at the turn boundary and waits for a pending tool call', () => {
  const lines = (...l) => l.join('');
  assert.equal(answerFromTranscript(lines(transcriptLine('user', 'q'))), null);
  assert.equal(
    answerFromTranscript(lines(transcriptLine('user', 'q'), transcriptLine('assistant', [{ type: 'tool_use', id: 't', name: 'x', input: {} }], { id: 'm1' }))),
    null,
  );
  const got = answerFromTranscript(
    lines(
      transcriptLine('assistant', [{ type: 'text', text: 'old turn' }], { id: 'm0' }),
      transcriptLine('user', 'q'),
      transcriptLine('assistant', [{ type: 'text', text: 'earlier message of this turn' }], { id: 'm1' }),
      transcriptLine('assistant', [{ type: 'text', text: 'final' }], { id: 'm2' }),
      '{"type":"assistant","message":{"content":[{"type":"te', // cut by the tail window
    ),
  );
  assert.deepEqual(got, { text: 'final', id: 'm2' });
});
