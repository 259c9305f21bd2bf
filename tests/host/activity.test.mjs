import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, appendFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { spawn } from 'node:child_process';
import { request } from 'node:http';
import { sandbox, invoke, writeText, startServe, waitFor } from './support.mjs';

// A sandbox whose home folder name holds characters the assistant's shell would act on
// (not a backslash: Node.js refuses to load a module from such a path).
function machine({ timing } = {}) {
  const box = sandbox();
  const home = join(box.root, 'home $HOME "q" `id`');
  mkdirSync(home, { recursive: true });
  box.env.HOME = home;
  box.env.COMPUTERNAME = 'E2E-PC';
  if (timing) box.env.ZELVARO_TEST_SYNC_TIMING_MS = timing;
  box.projects = join(box.root, 'projects');
  mkdirSync(join(box.projects, '_activity'), { recursive: true });
  writeText(join(box.appData, 'settings.json'), JSON.stringify({ projects_root: box.projects }));
  return box;
}

function runShell(command, { env, cwd, input }) {
  return new Promise((resolve, reject) => {
    const child = spawn('/bin/sh', ['-c', command], { env, cwd, stdio: ['pipe', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => (out += d));
    child.stderr.on('data', (d) => (err += d));
    child.on('error', reject);
    child.on('close', (code) => resolve({ code, out, err }));
    child.stdin.end(input);
  });
}

test('install_hook, a Stop through the installed command line, then list_activity', async () => {
  const box = machine();
  try {
    assert.deepEqual(invoke(box.env, 'hook_status').answer.value.installed, false);
    const installed = invoke(box.env, 'install_hook');
    assert.deepEqual(installed.answer, { ok: true, value: "O'rnatildi — Claude Code'ni qayta ishga tushiring." });

    const settingsPath = join(box.env.HOME, '.claude', 'settings.json');
    const settings = JSON.parse(readFileSync(settingsPath, 'utf8'));
    const [group] = settings.hooks.Stop;
    assert.deepEqual(Object.keys(group), ['hooks']);
    const { command } = group.hooks[0];
    assert.equal(command, `node "${join(box.env.HOME, '.claude', 'activity-hook.mjs').replace(/["\\$`]/g, '\\$&')}"`);

    const status = invoke(box.env, 'hook_status').answer.value;
    assert.deepEqual(Object.keys(status), ['installed', 'node_ok', 'node_version', 'settings_path', 'settings_broken']);
    assert.equal(status.installed, true);
    assert.equal(status.node_ok, true);
    assert.match(status.node_version, /^v\d+\./);
    assert.equal(status.settings_path, settingsPath);

    const cwd = join(box.projects, 'My App', 'src');
    mkdirSync(cwd, { recursive: true });
    const payload = { session_id: 's1', hook_event_name: 'Stop', cwd, stop_hook_active: false, last_assistant_message: 'Fixed the login bug\n\nDetails.' };
    const run = await runShell(command, { env: box.env, cwd, input: JSON.stringify(payload) });
    assert.equal(run.code, 0, run.err);
    assert.ok(existsSync(join(box.appData, 'activity', 'My-App.jsonl')));

    for (const args of [{ project: 'My App', limit: 10 }, {}, { project: '  ', limit: null }]) {
      const listed = invoke(box.env, 'list_activity', args).answer;
      assert.equal(listed.ok, true);
      assert.equal(listed.value.length, 1, JSON.stringify(args));
      const [entry] = listed.value;
      assert.deepEqual(Object.keys(entry), ['ts', 'project', 'title', 'summary', 'kind', 'status', 'machine']);
      assert.equal(entry.project, 'My App');
      assert.equal(entry.title, 'Fixed the login bug');
      assert.equal(entry.kind, 'fix');
      assert.equal(entry.machine, 'E2E-PC');
    }
    assert.deepEqual(invoke(box.env, 'list_activity', { project: 'other' }).answer, { ok: true, value: [] });
    assert.deepEqual(invoke(box.env, 'list_activity', { limit: -1 }).answer.ok, false);
    assert.deepEqual(invoke(box.env, 'list_activity', { project: 5 }).answer.ok, false);

    assert.deepEqual(invoke(box.env, 'uninstall_hook').answer, { ok: true, value: "O'chirildi." });
    assert.equal(invoke(box.env, 'hook_status').answer.value.installed, false);
  } finally {
    box.cleanup();
  }
});

test('sync_activity answers the script output and emits activity-changed first', () => {
  const box = machine();
  try {
    const missing = invoke(box.env, 'sync_activity');
    assert.deepEqual(missing.events, [{ event: 'activity-changed', payload: null }]);
    assert.deepEqual(missing.answer, { ok: false, error: `sync skript topilmadi: ${join(box.projects, 'zelvaro', 'tools', 'activity-sync.mjs')}` });

    writeText(join(box.projects, 'zelvaro', 'tools', 'activity-sync.mjs'), "process.stdout.write('sinxron: 2 fayl\\n');\n");
    const done = invoke(box.env, 'sync_activity');
    assert.deepEqual(done.events, [{ event: 'activity-changed', payload: null }]);
    assert.deepEqual(done.answer, { ok: true, value: 'sinxron: 2 fayl\n' });
    const log = readFileSync(join(box.appData, 'scan-debug.log'), 'utf8');
    assert.match(log, /\] activity-sync: sinxron: 2 fayl\n$/);
  } finally {
    box.cleanup();
  }
});

// The running host: page events arrive over the event stream of `zelvaroctl serve`.
async function serveWithEvents(box) {
  const { child, address } = startServe(box);
  const url = await address;
  const host = `127.0.0.1:${url.port}`;
  const cookie = await new Promise((ok, fail) => {
    request({ host: url.hostname, port: url.port, path: `/?key=${url.searchParams.get('key')}`, headers: { Host: host } }, (res) => {
      res.resume();
      ok(res.headers['set-cookie'][0].split(';')[0]);
    }).on('error', fail).end();
  });
  const events = [];
  const stream = request({ host: url.hostname, port: url.port, path: '/__zelvaro/events', headers: { Host: host, Cookie: cookie } }, (res) => {
    let buf = '';
    res.setEncoding('utf8');
    res.on('data', (d) => {
      buf += d;
      let at;
      while ((at = buf.indexOf('\n\n')) >= 0) {
        const block = buf.slice(0, at);
        buf = buf.slice(at + 2);
        if (block.startsWith('data: ')) events.push({ ...JSON.parse(block.slice(6)), at: Date.now() });
      }
    });
  });
  stream.on('error', () => {});
  stream.end();
  return { child, events, stop: () => (stream.destroy(), child.kill()) };
}

test('running host: the watcher reports an appended journal line once', async () => {
  const box = machine();
  const host = await serveWithEvents(box);
  try {
    const log = join(box.appData, 'scan-debug.log');
    await waitFor(() => existsSync(log) && readFileSync(log, 'utf8').includes('activity-watcher ishga tushdi'), { what: 'watcher start' });
    assert.match(readFileSync(log, 'utf8'), /activity-watcher meta: .*_activity\n/);
    await new Promise((r) => setTimeout(r, 300)); // the event stream is connected
    const written = Date.now();
    appendFileSync(join(box.appData, 'activity', 'p.jsonl'), '{"ts":"1","project":"p","title":"t"}\n');
    await waitFor(() => host.events.length >= 1, { timeout: 5000, what: 'activity-changed' });
    await new Promise((r) => setTimeout(r, 800));
    const changed = host.events.filter((e) => e.event === 'activity-changed');
    assert.equal(changed.length, 1);
    assert.ok(changed[0].at - written >= 240, `${changed[0].at - written} ms`);
  } finally {
    host.stop();
    box.cleanup();
  }
});

test('running host: automatic synchronisation repeats and reports each run', async () => {
  const box = machine({ timing: '200,300' });
  const runs = join(box.root, 'runs.txt');
  writeText(join(box.projects, 'zelvaro', 'tools', 'activity-sync.mjs'),
    `import fs from 'node:fs'; fs.appendFileSync(${JSON.stringify(runs)}, process.argv.slice(2).join(' ') + '\\n'); console.log('ok');\n`);
  const host = await serveWithEvents(box);
  try {
    await waitFor(() => existsSync(runs) && readFileSync(runs, 'utf8').split('\n').length > 3, { timeout: 20_000, what: 'three runs' });
    const [first] = readFileSync(runs, 'utf8').split('\n');
    assert.equal(first, `--meta ${box.projects} --appdata ${box.appData} --machine E2E-PC`);
    await waitFor(() => host.events.filter((e) => e.event === 'activity-changed').length >= 2, { timeout: 10_000, what: 'events' });
    const log = readFileSync(join(box.appData, 'scan-debug.log'), 'utf8');
    assert.ok(log.split('\n').filter((l) => l.endsWith('] activity-sync: ok')).length >= 2, log);
  } finally {
    host.stop();
    box.cleanup();
  }
});
