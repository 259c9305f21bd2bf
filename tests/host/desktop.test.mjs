// The desktop program in a real window under Xvfb.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, existsSync, mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { spawn, spawnSync } from 'node:child_process';
import { sandbox, zelvaro, waitFor, sleep } from './support.mjs';

const artefacts = resolve('test-results');
let xvfb;
let display;

before(async () => {
  mkdirSync(artefacts, { recursive: true });
  xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  display = await new Promise((ok, fail) => {
    let text = '';
    xvfb.stdout.on('data', (d) => {
      text += d;
      if (text.includes('\n')) ok(':' + text.trim());
    });
    xvfb.on('exit', () => fail(new Error('Xvfb did not start')));
  });
});

after(() => xvfb?.kill());

const log = (box) => {
  const file = join(box.appData, 'scan-debug.log');
  return existsSync(file) ? readFileSync(file, 'utf8') : '';
};

// Visible top-level windows with this title (GDK's 10x10 client leader does not count).
function windowIds(title) {
  const r = spawnSync('xwininfo', ['-root', '-children', '-display', display], { encoding: 'utf8' });
  return r.stdout
    .split('\n')
    .filter((l) => l.includes(`"${title}"`) && !l.includes(' 10x10+'))
    .map((l) => l.trim().split(' ')[0]);
}
const topLevelWindows = (title) => windowIds(title).length;

function screenshot(name) {
  spawnSync('import', ['-display', display, '-window', 'root', join(artefacts, name)]);
}

function start(box, extraEnv = {}) {
  const child = spawn(zelvaro, [], { env: { ...box.env, DISPLAY: display, ...extraEnv }, stdio: ['ignore', 'pipe', 'pipe'] });
  child.stderrText = '';
  child.stderr.on('data', (d) => (child.stderrText += d));
  return child;
}

test('the window opens, the page signals, a second start hands over', async () => {
  const box = sandbox();
  const first = start(box);
  try {
    await waitFor(() => log(box).includes('[webview-js] mounted — frontend muvaffaqiyatli'), {
      timeout: 60_000,
      what: 'mounted report',
    });
    const text = log(box);
    assert.match(text, /\] \[host v1\.6\.1\] ############### ILOVA ISHGA TUSHDI ###############\n/);
    assert.match(text, /ilova versiyаси = v1\.6\.1\n/);
    assert.match(text, /locate_scan_script -> /);
    assert.match(text, /\[webview-js\] render-called — frontend muvaffaqiyatli/);
    assert.match(text, /\[webview\] sahifa yuklanishi boshlandi url=zelvaro:\/\/app\//);
    await waitFor(() => log(box).includes('[webview] watchdog: JS-signal keldi (frontend tirik)'), {
      timeout: 30_000,
      what: 'watchdog line',
    });
    assert.ok(!log(box).includes('reload qilinmoqda'));

    const [id] = windowIds('Zelvaro');
    const hints = spawnSync('xprop', ['-display', display, '-id', id, 'WM_NORMAL_HINTS'], { encoding: 'utf8' });
    assert.match(hints.stdout, /minimum size: 1024 by 720/);
    screenshot('desktop-window.png');

    const windowsBefore = topLevelWindows('Zelvaro');
    assert.ok(windowsBefore >= 1);
    const second = start(box);
    const code = await new Promise((ok) => second.on('exit', ok));
    assert.equal(code, 0);
    await sleep(500);
    assert.equal(topLevelWindows('Zelvaro'), windowsBefore);
    assert.equal(first.exitCode, null, 'the first copy keeps running');
    assert.equal(log(box).split('ILOVA ISHGA TUSHDI').length - 1, 1, 'the hand-over writes no log line');
  } finally {
    first.kill();
    box.cleanup();
  }
});

test('a silent page is reloaded once and then reported in a message box', async () => {
  const box = sandbox();
  const child = start(box, { ZELVARO_TEST_SILENT_PAGE: '1', ZELVARO_TEST_WATCHDOG_MS: '1500' });
  try {
    await waitFor(() => log(box).includes('foydalanuvchiga native xabar (log: '), { timeout: 60_000, what: 'message box line' });
    const text = log(box);
    assert.equal(text.split('1-marta reload qilinmoqda.').length - 1, 1);
    assert.ok(text.includes(`(log: ${join(box.appData, 'scan-debug.log')})`));
    assert.ok(!text.includes('[webview-js]'));
    await waitFor(() => topLevelWindows('Zelvaro') >= 2, { timeout: 10_000, what: 'message box window' });
    screenshot('desktop-silent-page.png');
  } finally {
    child.kill();
    box.cleanup();
  }
});

test('without a display the program says why it cannot start', () => {
  const box = sandbox();
  try {
    const env = { ...box.env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const r = spawnSync(zelvaro, [], { env, encoding: 'utf8', timeout: 30_000 });
    assert.notEqual(r.status, 0);
    assert.match(r.stderr, /Zelvaroни ishга tushириб bo'лмади: /);
  } finally {
    box.cleanup();
  }
});
