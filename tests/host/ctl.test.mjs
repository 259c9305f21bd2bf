import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, writeFileSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { spawnSync } from 'node:child_process';
import { sandbox, invoke, zelvaroctl, writeText } from './support.mjs';

test('bridge errors answer one error line and exit 0', () => {
  const box = sandbox();
  try {
    const cases = [
      ['Read_debug_log', {}, "noma'lum buyruq: Read_debug_log"],
      ['report_page_alive', { detail: '' }, "report_page_alive: majburiy 'stage' argumenti berilmagan"],
      ['report_page_alive', { stage: null, detail: '' }, "report_page_alive: majburiy 'stage' argumenti berilmagan"],
      ['report_page_alive', { stage: 'init' }, "report_page_alive: majburiy 'detail' argumenti berilmagan"],
      ['log_frontend_error', { message: 5 }, "log_frontend_error: 'message' argumenti matn (string) bo'lishi kerak"],
      ['log_frontend_error', [], "log_frontend_error: argumentlar JSON obyekt bo'lishi kerak"],
    ];
    for (const [command, args, error] of cases) {
      const r = invoke(box.env, command, args);
      assert.equal(r.status, 0, command);
      assert.deepEqual(r.lines, [{ ok: false, error }], command);
    }
    assert.equal(existsSync(join(box.appData, 'scan-debug.log')), false);
  } finally {
    box.cleanup();
  }
});

test('usage errors exit 2', () => {
  for (const argv of [[], ['invoke'], ['invoke', 'read_debug_log', '{bad json'], ['frob'], ['serve', '--port', 'x']]) {
    const r = spawnSync(zelvaroctl, argv, { encoding: 'utf8' });
    assert.equal(r.status, 2, argv.join(' '));
    assert.equal(r.stdout, '');
  }
});

test('log commands before the first log line', () => {
  const box = sandbox();
  try {
    const path = join(box.appData, 'scan-debug.log');
    assert.deepEqual(invoke(box.env, 'debug_log_path').answer, { ok: true, value: path });
    assert.deepEqual(invoke(box.env, 'read_debug_log').answer, { ok: true, value: '' });
    assert.equal(existsSync(path), false);
    assert.deepEqual(invoke(box.env, 'open_debug_log').answer, { ok: true, value: null });
  } finally {
    box.cleanup();
  }
});

test('page reports reach the logs', () => {
  const box = sandbox();
  try {
    assert.deepEqual(invoke(box.env, 'report_page_alive', { stage: 'js-error', detail: 'resurs yuklanmadi: x' }).answer,
      { ok: true, value: null });
    assert.deepEqual(invoke(box.env, 'log_frontend_error', { message: 'ErrorBoundary: x' }).answer, { ok: true, value: null });
    const log = invoke(box.env, 'read_debug_log').answer.value;
    assert.match(log, /^\[\d+\] \[host v1\.6\.1\] \[webview-js\] js-error: resurs yuklanmadi: x\n$/);
    assert.equal(readFileSync(join(box.appData, 'frontend-error.log'), 'utf8'), '[v1.6.1] ErrorBoundary: x\n');
  } finally {
    box.cleanup();
  }
});

test('log commands when the application-data directory cannot be created', () => {
  const box = sandbox();
  try {
    const blocker = join(box.root, 'not-a-dir');
    writeFileSync(blocker, 'x');
    const env = { ...box.env, XDG_DATA_HOME: blocker };
    for (const command of ['debug_log_path', 'read_debug_log', 'open_debug_log']) {
      const r = invoke(env, command);
      assert.equal(r.status, 0);
      assert.equal(r.answer.ok, false, command);
      assert.match(r.answer.error, /^app-data papkаси yaratilmadi: /, command);
    }
    const r = invoke(env, 'log_frontend_error', { message: 'm' });
    assert.match(r.answer.error, /^app-data papkаси yaratilmadi: /);
  } finally {
    box.cleanup();
  }
});

test('a log that is not valid UTF-8 is refused with a clear error', () => {
  const box = sandbox();
  try {
    writeText(join(box.appData, 'scan-debug.log'), Buffer.from([0x61, 0xff, 0x0a]));
    const r = invoke(box.env, 'read_debug_log');
    assert.equal(r.answer.ok, false);
    assert.match(r.answer.error, /^log o'qилмади: /);
  } finally {
    box.cleanup();
  }
});
