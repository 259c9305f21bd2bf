// run_scan end to end through `zelvaroctl invoke`, with fixture scanners.
//
// The host finds its scanner beside its executable (scanner/scan.mjs), so these tests run
// a copy of zelvaroctl in a temporary "rig" folder with tests/host/fixtures/fake-scanner.mjs
// placed there as scanner/scan.mjs; the FAKE_SCANNER environment variable tells the fixture
// how to behave. PATH is narrowed to folders of symbolic links to hide git or node, and
// ZELVARO_TEST_NODE_PLACES (read only by the host's Node.js search) replaces the fixed
// fallback places such as /usr/bin/node, so that "no Node.js" can be staged on any machine.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, renameSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { spawn, spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { sandbox } from './support.mjs';
import { makeRig } from './rig.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const fixture = join(here, 'fixtures', 'fake-scanner.mjs');
const ROOT_MESSAGE =
  "Loyihalar papkаси tanlanmаган yoki mavjud emas — Sozlамада (yoki Setup ekranида) to'g'ri papkани tanlang.";
const NOTHING_ON_STDERR = "skaner stderr'га hech narsa yozmади";

let rig; // { dir, ctl, script, bins: { both, nodeOnly, gitOnly, none } }

function which(program) {
  const r = spawnSync('sh', ['-c', `command -v ${program}`], { encoding: 'utf8' });
  return r.stdout.trim();
}

before(() => {
  const base = makeRig();
  const { dir, ctl } = base;
  const script = base.resource('scanner/scan.mjs', readFileSync(fixture));
  const bins = {};
  for (const [name, programs] of Object.entries({
    both: ['node', 'git'], nodeOnly: ['node'], gitOnly: ['git'], none: [],
  })) {
    bins[name] = join(dir, 'bin-' + name);
    mkdirSync(bins[name]);
    for (const p of programs) symlinkSync(which(p), join(bins[name], p));
  }
  rig = { dir, ctl, script, bins, cleanup: base.cleanup };
});

after(() => rig.cleanup());

// A sandbox with a projects root folder stored in the settings.
function scanBox({ root } = {}) {
  const box = sandbox();
  box.projects = join(box.root, 'Loyihalar papka');
  mkdirSync(box.projects);
  mkdirSync(box.appData, { recursive: true });
  const stored = root ?? box.projects;
  writeFileSync(join(box.appData, 'settings.json'), JSON.stringify({ projects_root: stored }));
  box.record = join(box.root, 'record.jsonl');
  box.cache = join(box.appData, 'projects.json');
  box.env.PATH = rig.bins.both;
  box.env.ZELVARO_TEST_NODE_PLACES = '';
  return box;
}

function envWith(box, plan, extra = {}) {
  return { ...box.env, FAKE_SCANNER: JSON.stringify({ record: box.record, ...plan }), ...extra };
}

function parseLines(stdout) {
  const lines = stdout.split('\n').filter(Boolean).map((l) => JSON.parse(l));
  return { lines, answer: lines.at(-1), events: lines.slice(0, -1) };
}

function scan(box, plan = {}, extra = {}) {
  const r = spawnSync(rig.ctl, ['invoke', 'run_scan'], {
    env: envWith(box, plan, extra), encoding: 'utf8', timeout: 60_000, maxBuffer: 64 << 20,
  });
  assert.equal(r.status, 0, r.stderr);
  return parseLines(r.stdout);
}

function scanAsync(box, plan = {}, onLine = () => {}) {
  const child = spawn(rig.ctl, ['invoke', 'run_scan'], { env: envWith(box, plan), stdio: ['ignore', 'pipe', 'pipe'] });
  let text = '';
  child.stdout.setEncoding('utf8');
  child.stdout.on('data', (d) => {
    const before = text.length;
    text += d;
    const done = text.slice(0, text.lastIndexOf('\n') + 1);
    for (const l of done.slice(done.lastIndexOf('\n', before - 1) + 1).split('\n').filter(Boolean)) {
      onLine(JSON.parse(l));
    }
  });
  return new Promise((ok) => child.on('exit', (status) => ok({ status, ...parseLines(text) })));
}

const records = (box) =>
  existsSync(box.record) ? readFileSync(box.record, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)) : [];

// The log's messages without their "[seconds] [host v1.6.1] " prefix.
function logText(box) {
  const file = join(box.appData, 'scan-debug.log');
  if (!existsSync(file)) return '';
  return readFileSync(file, 'utf8').replace(/^\[\d+\] \[host v1\.6\.1\] /gm, '');
}

const failed = (root, message) => ({ ok: false, count: 0, root, message, usedFallback: false });

test('a successful scan: arguments, live progress events in order, scan-done, count and the whole log section', async () => {
  const box = scanBox();
  try {
    const go = join(box.root, 'go');
    const plan = {
      waitFor: go,
      stdout: [
        '[1/3] ✓ web-shop 0.2s\n',
        'oddiy matn\r\n[2/3] api\n  [3 / 3]\n[x/3] harf\n[4/5 yopilmagan\n',
        'oxirgi qator',
      ],
      stderr: 'ogohlantirish\n',
      document: { generatedAt: 'x', summary: { total: 7 } },
    };
    const seen = [];
    const result = await scanAsync(box, plan, (line) => {
      seen.push(line);
      // The first progress event arrives while the scanner is still waiting for this file.
      if (line.event === 'scan-progress') writeFileSync(go, '');
    });
    assert.equal(result.status, 0);
    assert.deepEqual(result.answer, { ok: true, value: { ok: true, count: 7, root: box.projects, message: null, usedFallback: false } });
    assert.deepEqual(result.events, [
      { event: 'scan-progress', payload: { current: 1, total: 3, name: 'web-shop' } },
      { event: 'scan-progress', payload: { current: 2, total: 3, name: 'api' } },
      { event: 'scan-progress', payload: { current: 3, total: 3, name: '' } },
      { event: 'scan-done', payload: box.projects },
    ]);
    const [{ argv }] = records(box);
    assert.deepEqual(argv, ['--root', box.projects, '--out', box.cache, '--pretty']);
    const script = rig.script;
    assert.equal(logText(box), [
      '======================================================',
      'run_scan CHAQIRILDI',
      `settings.projects_root = "${box.projects}"`,
      `normalized root = "${box.projects}" (valid_dir=true)`,
      'node        = node',
      `script(raw) = ${script}`,
      `script(arg) = ${script}`,
      `out(arg)    = ${box.cache}`,
      `cmd         = node "${script}" --root "${box.projects}" --out "${box.cache}" --pretty`,
      'node exit-kod = 0, success=true',
      'node STDOUT:',
      '[1/3] ✓ web-shop 0.2s',
      'oddiy matn',
      '[2/3] api',
      '  [3 / 3]',
      '[x/3] harf',
      '[4/5 yopilmagan',
      'oxirgi qator',
      '',
      'node STDERR:',
      'ogohlantirish',
      '',
      'run_scan -> MUVAFFAQIYAT: 7 loyiha',
      '',
    ].join('\n'));
  } finally {
    box.cleanup();
  }
});

test('checks before the scanner: root, git, node, script; no scanner is started', () => {
  const box = scanBox();
  try {
    const cases = [
      { root: '   ', path: rig.bins.both, root_out: '', message: ROOT_MESSAGE, log: "ROOT xato/bo'sh -> scan_error (skan boshlanmadi)" },
      { root: join(box.root, 'yoq'), path: rig.bins.both, message: ROOT_MESSAGE, log: "ROOT xato/bo'sh -> scan_error (skan boshlanmadi)" },
      { root: join(box.root, 'record-file'), path: rig.bins.both, message: ROOT_MESSAGE, log: "ROOT xato/bo'sh -> scan_error (skan boshlanmadi)" },
      { path: rig.bins.nodeOnly, message: "Git o'rнатилмаган — git-scm.com'дан o'rнатинг va PATH'га qo'шинг.", log: "git PATH'да yo'q -> scan_error" },
      { path: rig.bins.gitOnly, message: "Node.js o'rнатилмаган — nodejs.org'дан o'rнатинг va PATH'га qo'шинг.", log: 'node TOPILMADI -> scan_error' },
      { path: rig.bins.gitOnly, noScript: true, message: 'Skaner skripти (scan.mjs) topилмади.', log: 'scan.mjs (Resource) TOPILMADI -> scan_error' },
    ];
    writeFileSync(join(box.root, 'record-file'), 'a file, not a folder');
    for (const [i, c] of cases.entries()) {
      const root = c.root ?? box.projects;
      writeFileSync(join(box.appData, 'settings.json'), JSON.stringify({ projects_root: root }));
      rmSync(join(box.appData, 'scan-debug.log'), { force: true });
      if (c.noScript) renameSync(rig.script, rig.script + '.away');
      let r;
      try {
        r = scan(box, { document: { summary: { total: 1 } } }, { PATH: c.path });
      } finally {
        if (c.noScript) renameSync(rig.script + '.away', rig.script);
      }
      const expectedRoot = c.root_out ?? root;
      assert.deepEqual(r.lines, [{ ok: true, value: failed(expectedRoot, c.message) }], `case ${i}`);
      const log = logText(box).split('\n');
      assert.equal(log.at(-2), c.log, `case ${i}`);
      assert.equal(log.at(-1), '', `case ${i}`);
      assert.equal(existsSync(box.record), false, `case ${i}: no scanner ran`);
      assert.equal(existsSync(box.cache), false, `case ${i}`);
    }
  } finally {
    box.cleanup();
  }
});

test('a stored root with control characters is logged escaped and fails the root check', () => {
  const box = scanBox({ root: ' /yo\tq\n"papka"\u0001 ' });
  try {
    const r = scan(box);
    assert.deepEqual(r.answer.value, failed('/yo\tq\n"papka"\u0001', ROOT_MESSAGE));
    assert.deepEqual(logText(box).split('\n').slice(2, 4), [
      'settings.projects_root = " /yo\\tq\\n\\"papka\\"\\u{1} "',
      'normalized root = "/yo\\tq\\n\\"papka\\"\\u{1}" (valid_dir=false)',
    ]);
  } finally {
    box.cleanup();
  }
});

test('node from a fallback place: the log names it, the cmd line still starts with node', () => {
  const box = scanBox();
  try {
    const r = scan(box, {}, { PATH: rig.bins.gitOnly, ZELVARO_TEST_NODE_PLACES: `/nonexistent/node:${process.execPath}` });
    assert.deepEqual(r.answer.value, { ok: true, count: 0, root: box.projects, message: null, usedFallback: false });
    const log = logText(box);
    assert.ok(log.includes(`\nnode        = ${process.execPath}\n`), log);
    assert.ok(log.includes(`\ncmd         = node "${rig.script}" --root`), log);
    // A "node" that cannot be started is a spawn failure.
    const notExecutable = join(box.root, 'node');
    writeFileSync(notExecutable, 'not a program');
    rmSync(join(box.appData, 'scan-debug.log'));
    const r2 = scan(box, {}, { PATH: rig.bins.gitOnly, ZELVARO_TEST_NODE_PLACES: notExecutable });
    assert.deepEqual(r2.answer.value, failed(box.projects, "Skanerни ishга tushириб bo'lмади: Permission denied"));
    assert.equal(logText(box).split('\n').at(-2), 'spawn XATO: Permission denied');
  } finally {
    box.cleanup();
  }
});

test('exit 0 without a document: count 0, or the older document that is still there', () => {
  const box = scanBox();
  try {
    assert.deepEqual(scan(box).answer.value, { ok: true, count: 0, root: box.projects, message: null, usedFallback: false });
    const counts = [
      [JSON.stringify({ summary: { total: 12 } }), 12],
      [JSON.stringify({ summary: { total: -1 } }), 0],
      [JSON.stringify({ summary: { total: 2.5 } }), 0],
      [JSON.stringify({ summary: { total: 4294967296 } }), 0],
      [JSON.stringify({ summary: '12' }), 0],
      ['[1,2]', 0],
      ['{"summary":{"total":3}', 0],
      ['', 0],
    ];
    for (const [text, count] of counts) {
      writeFileSync(box.cache, text);
      const r = scan(box);
      assert.equal(r.answer.value.ok, true, text);
      assert.equal(r.answer.value.count, count, text);
      assert.equal(readFileSync(box.cache, 'utf8'), text, 'the host never rewrites the cache');
    }
  } finally {
    box.cleanup();
  }
});

test('a failing scanner: exit code, error detail from standard error, no scan-done', () => {
  const box = scanBox();
  try {
    const cases = [
      { stderr: '\nNode.js v20.11.1\n\n', exit: 1, message: `Skaner xato (exit 1): ${NOTHING_ON_STDERR}` },
      {
        stderr: "file:///x/scan.mjs:3\nthrow new Error('yo')\n\nError: root topilmadi\n    at main (file:///x/scan.mjs:3:7)\n\nNode.js v20.11.1\n",
        exit: 1,
        message: 'Skaner xato (exit 1): Error: root topilmadi',
      },
      { stderr: 'one\ntwo\nthree\nfour\nfive\nsix\n', exit: 1, message: 'Skaner xato (exit 1): three  ·  four  ·  five  ·  six' },
      { stderr: '  XATO: ruxsat yo\'q \r\n', exit: 3, message: "Skaner xato (exit 3): XATO: ruxsat yo'q" },
      { exit: 2, message: `Skaner xato (exit 2): ${NOTHING_ON_STDERR}` },
      // Standard error that is not UTF-8 as a whole counts as empty.
      { stderr: { hex: '4572726f723a20ff0a' }, exit: 1, message: `Skaner xato (exit 1): ${NOTHING_ON_STDERR}` },
      { stderr: 'Error: oldin\n', signal: 'SIGKILL', message: 'Skaner xato (exit -9): Error: oldin' },
    ];
    for (const [i, c] of cases.entries()) {
      rmSync(join(box.appData, 'scan-debug.log'), { force: true });
      const r = scan(box, { stderr: c.stderr, exit: c.exit, signal: c.signal, document: { summary: { total: 5 } } });
      assert.deepEqual(r.lines, [{ ok: true, value: failed(box.projects, c.message) }], `case ${i}`);
      const code = c.signal ? -9 : c.exit;
      const log = logText(box);
      assert.ok(log.includes(`\nnode exit-kod = ${code}, success=false\n`), `case ${i}: ${log}`);
      assert.ok(log.endsWith(`\nrun_scan -> XATO (exit ${code}): ${c.message.slice(c.message.indexOf(': ') + 2)}\n`), `case ${i}: ${log}`);
    }
    // A failed scan leaves whatever the scanner wrote.
    assert.equal(JSON.parse(readFileSync(box.cache, 'utf8')).summary.total, 5);
  } finally {
    box.cleanup();
  }
});

test('a noisy scanner: megabytes of output, then a line that is not UTF-8 ends the reading', () => {
  const box = scanBox();
  try {
    const r = scan(box, {
      stdout: ['[1/2] birinchi\n'],
      bulkStdout: 4 << 20,
      document: { summary: { total: 2 } },
    });
    assert.deepEqual(r.answer.value, { ok: true, count: 2, root: box.projects, message: null, usedFallback: false });
    assert.equal(r.events.length, 2);
    assert.ok(logText(box).length > 4 << 20, 'the whole output is logged');

    rmSync(join(box.appData, 'scan-debug.log'));
    const r2 = scan(box, {
      // One write: the bad line and everything after it reach the host together.
      stdout: [{ hex: Buffer.from('[1/3] a\n').toString('hex') + '5b322f335d2062ff0a' + Buffer.from('[3/3] c\nkeyin\n').toString('hex') }],
      document: { summary: { total: 3 } },
    });
    assert.deepEqual(r2.events, [
      { event: 'scan-progress', payload: { current: 1, total: 3, name: 'a' } },
      { event: 'scan-done', payload: box.projects },
    ]);
    assert.equal(r2.answer.value.count, 3);
    const log = logText(box);
    assert.ok(log.includes('\nnode STDOUT:\n[1/3] a\n\nnode STDERR:\n'), log);
  } finally {
    box.cleanup();
  }
});

test('two overlapping run_scan calls never run two scanners at once', async () => {
  const box = scanBox();
  try {
    const plan = { stdout: ['[1/1] x\n'], sleepMs: 1500, document: { summary: { total: 1 } } };
    const [a, b] = await Promise.all([scanAsync(box, plan), scanAsync(box, plan)]);
    for (const r of [a, b]) {
      assert.equal(r.status, 0);
      assert.deepEqual(r.answer.value, { ok: true, count: 1, root: box.projects, message: null, usedFallback: false });
    }
    const starts = records(box).filter((e) => e.start).map((e) => e.start);
    const ends = records(box).filter((e) => e.end).map((e) => e.end);
    assert.equal(starts.length, 2);
    starts.sort();
    ends.sort();
    assert.ok(starts[1] >= ends[0], `second scanner started at ${starts[1]}, first ended at ${ends[0]}`);
    // Each call's log section stays whole: the second banner follows the first success line.
    const log = logText(box);
    const firstDone = log.indexOf('run_scan -> MUVAFFAQIYAT');
    assert.ok(log.indexOf('run_scan CHAQIRILDI', log.indexOf('run_scan CHAQIRILDI') + 1) > firstDone, log);
  } finally {
    box.cleanup();
  }
});
