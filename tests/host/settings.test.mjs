// Settings, the projects cache and the start-up steps that touch them, through the real
// command table: `zelvaroctl invoke` for the commands, `zelvaroctl serve` for start-up.
// A copy of zelvaroctl (tests/host/rig.mjs) lets each test choose the snapshot beside it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { sandbox, spawnProcess, waitFor } from './support.mjs';
import { makeRig } from './rig.mjs';

const NOT_SCANNED = "Hali skan qилинмаган — 'Yangilash' tugмасини bosing.";
let rig;

before(() => {
  rig = makeRig();
});
after(() => rig.cleanup());

const settingsFile = (box) => join(box.appData, 'settings.json');
const fileText = (root) => `{\n  "projects_root": ${JSON.stringify(root)}\n}`;

test('set_projects_root normalises and stores; get_settings reads it back', () => {
  const box = sandbox();
  try {
    const cases = [
      ['  /srv/Work/Projects  ', '/srv/Work/Projects'],
      ['~/Projects', join(box.home, 'Projects')],
      ['\u00A0/yo\u2018q/papka\u3000', '/yo\u2018q/papka'],
      ['', ''],
      ['D:\\Work', 'D:\\Work'],
    ];
    for (const [given, stored] of cases) {
      assert.deepEqual(rig.invoke(box.env, 'set_projects_root', { root: given }).lines,
        [{ ok: true, value: { projects_root: stored } }], given);
      assert.equal(readFileSync(settingsFile(box), 'utf8'), fileText(stored), given);
      assert.deepEqual(rig.invoke(box.env, 'get_settings').answer, { ok: true, value: { projects_root: stored } });
    }
    // Bridge argument errors leave the file alone.
    for (const args of [{}, { root: null }, { root: 5 }]) {
      const r = rig.invoke(box.env, 'set_projects_root', args);
      assert.equal(r.answer.ok, false, JSON.stringify(args));
      assert.match(r.answer.error, /^set_projects_root: /);
      assert.equal(readFileSync(settingsFile(box), 'utf8'), fileText('D:\\Work'));
    }
  } finally {
    box.cleanup();
  }
});

test('root resolution: stored file kept, broken file replaced, candidates, snapshot fallback', () => {
  const box = sandbox();
  try {
    // A readable file with an extra member and a missing folder: answered, not rewritten.
    mkdirSync(box.appData, { recursive: true });
    const kept = '{"theme":"dark","projects_root":"/yoq/papka"}';
    writeFileSync(settingsFile(box), kept);
    const before = statSync(settingsFile(box)).mtimeMs;
    assert.deepEqual(rig.invoke(box.env, 'get_settings').answer.value, { projects_root: '/yoq/papka' });
    assert.equal(readFileSync(settingsFile(box), 'utf8'), kept);
    assert.equal(statSync(settingsFile(box)).mtimeMs, before);

    // Broken files: no candidate, no snapshot -> an empty root is written.
    for (const bad of ['{"projects_root":null}', '{oops', '{"projects_root":"a"} trailing', Buffer.from([0xff, 0, 0xfe])]) {
      writeFileSync(settingsFile(box), bad);
      assert.deepEqual(rig.invoke(box.env, 'get_settings').answer.value, { projects_root: '' });
      assert.equal(readFileSync(settingsFile(box), 'utf8'), fileText(''));
    }

    // The snapshot's root is the last fallback, normalised and only when it is a folder.
    const snapRoot = join(box.root, 'snap-root');
    mkdirSync(snapRoot);
    for (const [snapshot, expected] of [
      [JSON.stringify({ root: `  ${snapRoot}  ` }), snapRoot],
      [JSON.stringify({ root: join(box.root, 'yoq') }), ''],
      [JSON.stringify({ root: 7 }), ''],
      ['not json', ''],
    ]) {
      rig.resource('snapshot/projects.json', snapshot);
      writeFileSync(settingsFile(box), '{broken');
      assert.deepEqual(rig.invoke(box.env, 'get_settings').answer.value, { projects_root: expected }, snapshot);
    }

    // A default candidate comes before the snapshot.
    mkdirSync(join(box.home, 'code', 'app', '.git'), { recursive: true });
    rig.resource('snapshot/projects.json', JSON.stringify({ root: snapRoot }));
    writeFileSync(settingsFile(box), '[]');
    assert.deepEqual(rig.invoke(box.env, 'get_settings').answer.value, { projects_root: join(box.home, 'code') });
    assert.equal(readFileSync(settingsFile(box), 'utf8'), fileText(join(box.home, 'code')));
  } finally {
    rig.resource('snapshot/projects.json', null);
    box.cleanup();
  }
});

test('projects cache: cache before snapshot, any JSON value, errors with line and column', () => {
  const box = sandbox();
  const invoke = (command) => rig.invoke(box.env, command).lines;
  const cache = join(box.appData, 'projects.json');
  try {
    assert.deepEqual(invoke('read_projects'), [{ ok: false, error: NOT_SCANNED }]);
    assert.deepEqual(invoke('scan_cache_exists'), [{ ok: true, value: false }]);
    assert.deepEqual(invoke('clear_cache'), [{ ok: true, value: null }]);

    rig.resource('snapshot/projects.json', '{"root":"/x","projects":[]}');
    assert.deepEqual(invoke('read_projects'), [{ ok: true, value: { root: '/x', projects: [] } }]);
    assert.deepEqual(invoke('scan_cache_exists'), [{ ok: true, value: false }]);

    const cases = [
      ['{"summary":{"total":2},"ö":"ў"}', { ok: true, value: { summary: { total: 2 }, 'ö': 'ў' } }],
      ['[1,"a"]', { ok: true, value: [1, 'a'] }],
      ['42', { ok: true, value: 42 }],
      ['', /^projects\.json JSON xatoси: .*line 1, column 1/],
      ['{\n  "a": 1,\n  ]', /^projects\.json JSON xatoси: .*line 3, column 3/],
      [Buffer.from([0x7b, 0x22, 0xff, 0x22, 0x7d]), { ok: false, error: "projects.json o'qилмади: fayl UTF-8 matn emas" }],
    ];
    for (const [text, expected] of cases) {
      writeFileSync(cache, text);
      const [answer] = invoke('read_projects');
      if (expected instanceof RegExp) assert.match(answer.error, expected);
      else assert.deepEqual(answer, expected, String(text));
      assert.deepEqual(invoke('scan_cache_exists'), [{ ok: true, value: true }]);
    }

    assert.deepEqual(invoke('clear_cache'), [{ ok: true, value: null }]);
    assert.equal(existsSync(cache), false);
    assert.deepEqual(invoke('read_projects'), [{ ok: true, value: { root: '/x', projects: [] } }]);
    assert.ok(existsSync(join(rig.dir, 'snapshot/projects.json')), 'the snapshot is left alone');

    // A broken snapshot gives the same JSON error; a folder in the cache's place cannot be deleted.
    rig.resource('snapshot/projects.json', '{');
    assert.match(invoke('read_projects')[0].error, /^projects\.json JSON xatoси: /);
    mkdirSync(join(cache, 'inside'), { recursive: true });
    assert.match(invoke('read_projects')[0].error, /^projects\.json o'qилмади: /);
    assert.match(invoke('clear_cache')[0].error, /^kesh o'chирилмади: /);
    assert.ok(existsSync(join(cache, 'inside')));
  } finally {
    rig.resource('snapshot/projects.json', null);
    box.cleanup();
  }
});

test('application-data folder unavailable: the commands pass its error on', () => {
  const box = sandbox();
  try {
    writeFileSync(join(box.root, 'blocker'), 'a file where the folder should be');
    const env = { ...box.env, XDG_DATA_HOME: join(box.root, 'blocker') };
    for (const command of ['read_projects', 'scan_cache_exists', 'clear_cache']) {
      const [answer] = rig.invoke(env, command).lines;
      assert.equal(answer.ok, false, command);
      assert.match(answer.error, /^app-data papkаси yaratilmadi: /, command);
    }
    assert.deepEqual(rig.invoke(env, 'get_settings').answer, { ok: true, value: { projects_root: '' } });
    // The scan stops at its root check, before it needs the cache path.
    assert.equal(rig.invoke(env, 'run_scan').answer.value.message.startsWith('Loyihalar papkаси'), true);
    assert.match(rig.invoke(env, 'set_projects_root', { root: '/p' }).answer.error, /^app-data papkаси yaratilmadi: /);
  } finally {
    box.cleanup();
  }
});

// Runs the start-up sequence once (zelvaroctl serve) and returns the log's messages.
async function startUp(box) {
  const log = join(box.appData, 'scan-debug.log');
  rmSync(log, { force: true });
  const child = spawnProcess(rig.ctl, ['serve', '--port', '0'], box.env);
  try {
    return await waitFor(() => {
      if (!existsSync(log)) return null;
      const text = readFileSync(log, 'utf8').replace(/^\[\d+\] \[host v1\.6\.1\] /gm, '');
      return text.includes('boshlang\'ich settings.projects_root') ? text : null;
    }, { what: 'start-up log lines' });
  } finally {
    if (child.exitCode === null) {
      const ended = new Promise((ok) => child.once('exit', ok));
      child.kill();
      await ended;
    }
  }
}

test('start-up: version-change repair, then root resolution with its log line', async () => {
  const box = sandbox();
  try {
    mkdirSync(box.appData, { recursive: true });
    const projects = join(box.root, 'Projects "asosiy"');
    mkdirSync(projects);
    const marker = join(box.appData, 'app-version.txt');

    // Older version: the stored root is normalised in place and the marker written.
    writeFileSync(marker, '1.5.0');
    writeFileSync(settingsFile(box), fileText(`  ${projects}\t`));
    let log = await startUp(box);
    assert.ok(log.includes(`\nlocate_scan_script -> TOPILMADI (Resource yo'q!)\nboshlang'ich settings.projects_root = "${projects.replace(/"/g, '\\"')}"\n`), log);
    assert.equal(readFileSync(settingsFile(box), 'utf8'), fileText(projects));
    assert.equal(readFileSync(marker, 'utf8'), '1.6.1');

    // Same version: a root that is gone stays stored until the user picks another.
    writeFileSync(settingsFile(box), fileText('/yoq'));
    log = await startUp(box);
    assert.ok(log.includes('\nboshlang\'ich settings.projects_root = "/yoq"\n'), log);

    // New version again: the missing root is cleared.
    writeFileSync(marker, '1.6.0\n');
    log = await startUp(box);
    assert.ok(log.includes('\nboshlang\'ich settings.projects_root = ""\n'), log);
    assert.equal(readFileSync(settingsFile(box), 'utf8'), fileText(''));
    assert.equal(readFileSync(marker, 'utf8'), '1.6.1');
  } finally {
    box.cleanup();
  }
});
