import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as host from './client';
import { failListen, installFakeHost, removeFakeHost } from './fakeHost';

const failing = (): never => {
  throw 'disk xato: ruxsat yo\u2019q';
};

const doc = { generatedAt: '2026-01-02T03:04:05.000Z', summary: { total: 1 }, projects: [{ name: 'a' }] };
const status = { installed: true, node_ok: true, node_version: 'v20.1.0', settings_path: '/x', settings_broken: false };

afterEach(removeFakeHost);

describe('desktop mode', () => {
  it.each([
    ['readProjects', () => host.readProjects(), 'read_projects', {}, doc, doc],
    ['clearCache', () => host.clearCache(), 'clear_cache', {}, null, undefined],
    ['scanCacheExists', () => host.scanCacheExists(), 'scan_cache_exists', {}, true, true],
    ['debugLogPath', () => host.debugLogPath(), 'debug_log_path', {}, '/d/scan-debug.log', '/d/scan-debug.log'],
    ['readDebugLog', () => host.readDebugLog(), 'read_debug_log', {}, 'line\n', 'line\n'],
    ['openDebugLog', () => host.openDebugLog(), 'open_debug_log', {}, null, undefined],
    ['listActivity one', () => host.listActivity({ project: 'p', limit: 40 }), 'list_activity', { limit: 40, project: 'p' }, [{ ts: 't' }], [{ ts: 't' }]],
    ['listActivity all', () => host.listActivity({ project: null, limit: 40 }), 'list_activity', { limit: 40 }, [], []],
    ['hookStatus', () => host.hookStatus(), 'hook_status', {}, status, status],
    ['installHook', () => host.installHook(), 'install_hook', {}, "Hook o'rnatildi", "Hook o'rnatildi"],
    ['uninstallHook', () => host.uninstallHook(), 'uninstall_hook', {}, 'olib tashlandi', 'olib tashlandi'],
    ['syncActivity', () => host.syncActivity(), 'sync_activity', {}, 'sync: 2', 'sync: 2'],
    ['getSettings', () => host.getSettings(), 'get_settings', {}, { projects_root: '/p' }, { projects_root: '/p' }],
    ['setProjectsRoot', () => host.setProjectsRoot(' /p '), 'set_projects_root', { root: ' /p ' }, { projects_root: '/p' }, { projects_root: '/p' }],
    ['logFrontendError', () => host.logFrontendError('boom'), 'log_frontend_error', { message: 'boom' }, null, undefined],
    ['reportPageAlive default detail', () => host.reportPageAlive('mounted'), 'report_page_alive', { stage: 'mounted', detail: '' }, null, undefined],
    ['reportPageAlive', () => host.reportPageAlive('x', 'y'), 'report_page_alive', { stage: 'x', detail: 'y' }, null, undefined],
  ] as const)('%s sends %s and yields the answer', async (_name, run, command, args, answer, expected) => {
    const fake = installFakeHost({ [command]: () => answer });
    await expect(run()).resolves.toEqual(expected);
    expect(fake.calls).toEqual([[command, args]]);
  });

  it('asking for all projects sends no project key at all', async () => {
    const fake = installFakeHost({ list_activity: () => [] });
    await host.listActivity({ limit: 40 });
    expect(Object.keys(fake.calls[0][1])).toEqual(['limit']);
  });

  it('a scan reads the document afterwards, also when the scan answered ok false', async () => {
    const result = { ok: false, count: 0, root: '/p', message: 'git topilmadi', usedFallback: false };
    const fake = installFakeHost({ run_scan: () => result, read_projects: () => doc });
    await expect(host.runScan()).resolves.toEqual({ result, data: doc });
    expect(fake.calls.map(([c]) => c)).toEqual(['run_scan', 'read_projects']);
  });

  it('a failed scan does not read the document', async () => {
    const fake = installFakeHost({ run_scan: failing, read_projects: () => doc });
    await expect(host.runScan()).rejects.toBe('disk xato: ruxsat yo\u2019q');
    expect(fake.calls.map(([c]) => c)).toEqual(['run_scan']);
  });

  it.each([
    ['a chosen folder', '/home/u/Projects', '/home/u/Projects'],
    ['cancel', null, null],
    ['a list', ['/a', '/b'], null],
    ['an object', { path: '/a' }, null],
  ])('the folder picker answers %s', async (_name, answer, expected) => {
    const fake = installFakeHost({ 'dialog:open': () => answer });
    await expect(host.pickFolder()).resolves.toBe(expected);
    expect(fake.calls).toEqual([
      ['dialog:open', { directory: true, multiple: false, title: 'Loyihalar ildiz\u0438\u043d\u0438 tanlang' }],
    ]);
  });

  it('event subscriptions deliver payloads and unsubscribe', async () => {
    const fake = installFakeHost({});
    const progress = vi.fn();
    const changed = vi.fn();
    const offProgress = await host.onScanProgress(progress);
    const offChanged = await host.onActivityChanged(changed);
    fake.listeners.get('scan-progress')?.({ current: 2, total: 5, name: 'a' });
    fake.listeners.get('activity-changed')?.(null);
    expect(progress).toHaveBeenCalledWith({ current: 2, total: 5, name: 'a' });
    expect(changed).toHaveBeenCalledWith();
    offProgress();
    offChanged();
    expect(fake.listeners.size).toBe(0);
  });

  it('a failed subscription resolves to an unsubscribe that does nothing', async () => {
    installFakeHost({});
    failListen();
    const off = await host.onScanProgress(() => {});
    expect(() => off()).not.toThrow();
  });
});

describe('failure policies in desktop mode', () => {
  beforeEach(() => {
    installFakeHost(
      Object.fromEntries(
        [
          'read_projects', 'run_scan', 'clear_cache', 'scan_cache_exists', 'debug_log_path', 'read_debug_log',
          'open_debug_log', 'list_activity', 'hook_status', 'install_hook', 'uninstall_hook', 'sync_activity',
          'get_settings', 'set_projects_root', 'log_frontend_error', 'report_page_alive', 'dialog:open',
        ].map((c) => [c, failing]),
      ),
    );
  });

  const hostError = 'disk xato: ruxsat yo\u2019q';

  it.each([
    ['readProjects', () => host.readProjects()],
    ['runScan', () => host.runScan()],
    ['clearCache', () => host.clearCache()],
    ['installHook', () => host.installHook()],
    ['uninstallHook', () => host.uninstallHook()],
    ['getSettings', () => host.getSettings()],
    ['setProjectsRoot', () => host.setProjectsRoot('/p')],
    ['pickFolder', () => host.pickFolder()],
  ])('%s passes the host error text to the caller unchanged', async (_name, run) => {
    await expect(run()).rejects.toBe(hostError);
  });

  it.each([
    ['scanCacheExists', () => host.scanCacheExists(), false],
    ['debugLogPath', () => host.debugLogPath(), ''],
    ['readDebugLog', () => host.readDebugLog(), ''],
    ['listActivity', () => host.listActivity({ limit: 10 }), []],
    ['hookStatus', () => host.hookStatus(), null],
    ['syncActivity', () => host.syncActivity(), hostError],
    ['openDebugLog', () => host.openDebugLog(), undefined],
    ['logFrontendError', () => host.logFrontendError('m'), undefined],
    ['reportPageAlive', () => host.reportPageAlive('s'), undefined],
  ])('%s does not fail and yields its default', async (_name, run, expected) => {
    await expect(run()).resolves.toEqual(expected);
  });

  it.each([
    ['a plain text', 'xato matni', 'xato matni'],
    ['an error object', new Error('sabab'), 'sabab'],
    ['a number', 42, '42'],
    ['null', null, 'null'],
  ])('errorText of %s', (_name, error, expected) => {
    expect(host.errorText(error)).toBe(expected);
  });
});

describe('browser mode', () => {
  it.each([
    ['runScan', () => host.runScan(), "Skan faqat desktop ilova\u0434\u0430 mavjud. Veb'\u0434\u0430: npm run scan"],
    ['installHook', () => host.installHook(), 'Faqat desktop ilovada'],
    ['uninstallHook', () => host.uninstallHook(), 'Faqat desktop ilovada'],
    ['setProjectsRoot', () => host.setProjectsRoot('/p'), "Sozlam\u0430\u043b\u0430\u0440 faqat desktop ilova\u0434\u0430 o'zgaradi."],
  ])('%s fails with its fixed message', async (_name, run, message) => {
    await expect(run()).rejects.toThrow(message);
  });

  it.each([
    ['clearCache', () => host.clearCache(), undefined],
    ['scanCacheExists', () => host.scanCacheExists(), false],
    ['debugLogPath', () => host.debugLogPath(), ''],
    ['readDebugLog', () => host.readDebugLog(), ''],
    ['openDebugLog', () => host.openDebugLog(), undefined],
    ['listActivity', () => host.listActivity({ limit: 10 }), []],
    ['hookStatus', () => host.hookStatus(), null],
    ['syncActivity', () => host.syncActivity(), ''],
    ['getSettings', () => host.getSettings(), { projects_root: '' }],
    ['logFrontendError', () => host.logFrontendError('m'), undefined],
    ['reportPageAlive', () => host.reportPageAlive('s'), undefined],
    ['pickFolder', () => host.pickFolder(), null],
  ])('%s yields %j without asking anyone', async (_name, run, expected) => {
    const fetchSpy = vi.fn();
    vi.stubGlobal('fetch', fetchSpy);
    await expect(run()).resolves.toEqual(expected);
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('subscriptions resolve to a harmless unsubscribe', async () => {
    const off = await host.onActivityChanged(() => {});
    expect(() => off()).not.toThrow();
  });

  it('reads the document beside the page with revalidation', async () => {
    const fetchSpy = vi.fn(async () => new Response(JSON.stringify(doc), { status: 200 }));
    vi.stubGlobal('fetch', fetchSpy);
    await expect(host.readProjects()).resolves.toEqual(doc);
    expect(fetchSpy).toHaveBeenCalledWith('/projects.json', { cache: 'no-cache' });
  });

  it('a missing document fails with its status', async () => {
    vi.stubGlobal('fetch', async () => new Response('not found', { status: 404 }));
    await expect(host.readProjects()).rejects.toThrow('projects.json yuklanmadi (404)');
  });

  it('the desktop test is made on every call', async () => {
    expect(host.isDesktop()).toBe(false);
    installFakeHost({ scan_cache_exists: () => true });
    expect(host.isDesktop()).toBe(true);
    await expect(host.scanCacheExists()).resolves.toBe(true);
  });
});
