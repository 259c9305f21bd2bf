import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, removeFakeHost, type FakeAnswer } from '../lib/host/fakeHost';
import { updatePrefs } from '../lib/prefs';
import { App, selectScreen } from './App';

const doc = (n: number) => ({
  generatedAt: new Date().toISOString(),
  summary: { total: n },
  projects: Array.from({ length: n }, (_, i) => ({ name: `p${i}` })),
});

const SETUP = 'Zelvaro\u0433\u0430 xush kelibsiz';

function renderApp(path = '/') {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <App />
    </MemoryRouter>,
  );
}

function desktopHost(answers: Record<string, FakeAnswer>) {
  return installFakeHost({
    get_settings: () => ({ projects_root: '/home/u/Projects' }),
    debug_log_path: () => '/d/scan-debug.log',
    hook_status: () => null,
    ...answers,
  });
}

afterEach(() => {
  removeFakeHost();
  updatePrefs({ autoScan: false, dateFormat: 'relative' });
});

describe('screen selection', () => {
  const base = { desktop: true, loading: false, hasData: true, projects: 2, verified: true, scanning: false };
  it.each([
    ['loading without data', { loading: true, hasData: false, projects: 0 }, 'loading'],
    ['loading with data shown', { loading: true }, 'routes'],
    ['needs setup: no data', { hasData: false, projects: 0 }, 'setup'],
    ['needs setup: no projects', { projects: 0 }, 'setup'],
    ['needs setup: not verified', { verified: false }, 'setup'],
    ['scanning without projects', { scanning: true, projects: 0, verified: false }, 'setup'],
    ['scanning without data', { scanning: true, hasData: false, projects: 0, verified: false }, 'setup'],
    ['scanning with projects', { scanning: true, verified: false }, 'routes'],
    ['ready', {}, 'routes'],
    ['browser, fetch failed', { desktop: false, hasData: false, projects: 0 }, 'load-error'],
    ['browser, document with no projects', { desktop: false, projects: 0 }, 'routes'],
  ] as const)('%s', (_name, change, screenName) => {
    expect(selectScreen({ ...base, ...change })).toBe(screenName);
  });
});

describe('root component in the desktop host', () => {
  it('first run: no cache and no document opens the setup screen with the host root', async () => {
    desktopHost({
      read_projects: () => {
        throw "Hali skan q\u0438\u043b\u0438\u043d\u043c\u0430\u0433\u0430\u043d — 'Yangilash' tug\u043c\u0430\u0441\u0438\u043d\u0438 bosing.";
      },
      scan_cache_exists: () => false,
    });
    renderApp();
    expect(await screen.findByRole('heading', { name: SETUP })).toBeTruthy();
    await waitFor(() => expect(screen.getByRole('textbox')).toHaveProperty('value', '/home/u/Projects'));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('a cached document with projects and the cache marker opens the pages', async () => {
    desktopHost({ read_projects: () => doc(2), scan_cache_exists: () => true });
    renderApp();
    expect(await screen.findByRole('heading', { name: 'Dashboard', level: 1 })).toBeTruthy();
    expect(screen.getByText(/^2 loyiha · /)).toBeTruthy();
  });

  it('a document with projects but without the cache marker opens the setup screen', async () => {
    desktopHost({ read_projects: () => doc(2), scan_cache_exists: () => false });
    renderApp();
    expect(await screen.findByRole('heading', { name: SETUP })).toBeTruthy();
  });

  it('with automatic scan on, the pages show during the scan, and a failed scan falls back to setup', async () => {
    updatePrefs({ autoScan: true });
    let finish!: (result: unknown) => void;
    const host = desktopHost({
      read_projects: () => doc(2),
      run_scan: () => new Promise((resolve) => (finish = resolve)),
    });
    renderApp();
    expect(await screen.findByRole('heading', { name: 'Dashboard', level: 1 })).toBeTruthy();
    expect(await screen.findByRole('progressbar')).toBeTruthy();
    await waitFor(() => expect(host.commands()).toContain('run_scan'));
    expect(host.commands()).not.toContain('scan_cache_exists');
    host.emit('scan-progress', { current: 1, total: 4, name: 'p0' });
    expect(await screen.findByText('25%')).toBeTruthy();

    finish({ ok: false, count: 0, root: '/r', message: 'Skaner xato (exit 1): boom', usedFallback: false });
    expect(await screen.findByRole('heading', { name: SETUP })).toBeTruthy();
    expect(screen.getByText('Skaner xato (exit 1): boom')).toBeTruthy();
    expect(screen.queryByRole('progressbar')).toBeNull();
  });

  it('rescanning from the header shows progress, then the fresh document', async () => {
    let finish!: (result: unknown) => void;
    let current = doc(2);
    const host = desktopHost({
      read_projects: () => current,
      scan_cache_exists: () => true,
      run_scan: () => new Promise((resolve) => (finish = resolve)),
    });
    renderApp();
    const user = userEvent.setup();
    await screen.findByRole('heading', { name: 'Dashboard', level: 1 });
    const header = within(screen.getByRole('banner'));
    await user.click(header.getByRole('button', { name: 'Yangilash' }));
    const busy = header.getByRole('button', { name: 'Skanlanmoq\u0434\u0430…' });
    expect(busy).toHaveProperty('disabled', true);
    await waitFor(() => expect(host.commands()).toContain('run_scan'));
    current = doc(5);
    finish({ ok: true, count: 5, root: '/r', message: null, usedFallback: false });
    expect(await screen.findByText(/^5 loyiha · /)).toBeTruthy();
    expect(header.getByRole('button', { name: 'Yangilash' })).toHaveProperty('disabled', false);
  });

  it('a root saved while a scan runs is scanned once that scan has ended', async () => {
    const pending: Array<(result: unknown) => void> = [];
    const host = desktopHost({
      read_projects: () => doc(2),
      scan_cache_exists: () => true,
      set_projects_root: ({ root }) => ({ projects_root: root }),
      run_scan: () => new Promise((resolve) => pending.push(resolve)),
    });
    const ok = { ok: true, count: 2, root: '/r', message: null, usedFallback: false };
    renderApp();
    const user = userEvent.setup();
    await screen.findByRole('heading', { name: 'Dashboard', level: 1 });
    await user.click(screen.getByRole('button', { name: 'Yangilash' }));
    await waitFor(() => expect(pending).toHaveLength(1));

    await user.click(screen.getByRole('button', { name: 'Sozlam\u0430\u043b\u0430\u0440' }));
    const dialog = within(screen.getByRole('dialog', { name: 'Sozlamalar' }));
    const input = dialog.getByRole('textbox');
    await waitFor(() => expect(input).toHaveProperty('value', '/home/u/Projects'));
    await user.clear(input);
    await user.type(input, '/home/u/Yangi');
    await user.click(dialog.getByRole('button', { name: 'Saqlab qayta skan' }));
    await waitFor(() => expect(host.commands()).toContain('set_projects_root'));
    expect(pending).toHaveLength(1);

    pending[0](ok);
    await waitFor(() => expect(pending).toHaveLength(2));
    expect(screen.getByRole('dialog', { name: 'Sozlamalar' })).toBeTruthy();
    pending[1](ok);
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Sozlamalar' })).toBeNull());
  });

  it('a scan that succeeds with a fallback message shows the warning banner above the dashboard', async () => {
    desktopHost({
      read_projects: () => doc(1),
      scan_cache_exists: () => true,
      run_scan: () => ({ ok: true, count: 1, root: '/r', message: 'zaxira ildiz ishlatildi', usedFallback: true }),
    });
    renderApp();
    await screen.findByRole('heading', { name: 'Dashboard', level: 1 });
    await userEvent.setup().click(screen.getByRole('button', { name: 'Yangilash' }));
    const banner = await screen.findByRole('alert');
    expect(within(banner).getByText("Skan to'liq bajarilmadi")).toBeTruthy();
    expect(within(banner).getByText('zaxira ildiz ishlatildi')).toBeTruthy();
  });

  it.each([
    ['/loyihalar', 'Barcha loyihalar'],
    ['/faoliyat', 'Faoliyat'],
    ['/suhbatlar', 'Hook (AI Chat)'],
    ['/loyiha/web%25shop', 'web%shop'],
    ['/loyiha/%D0%B0%20b', '\u0430 b'],
  ])('the route at %s is titled %s', async (path, title) => {
    desktopHost({ read_projects: () => doc(1), scan_cache_exists: () => true });
    renderApp(path);
    expect(await screen.findByRole('heading', { name: title, level: 1 })).toBeTruthy();
  });

  it('an address of no route shows no screen', async () => {
    const host = desktopHost({ read_projects: () => doc(1), scan_cache_exists: () => true });
    const { container } = renderApp('/yoq-sahifa');
    await waitFor(() => expect(host.commands()).toContain('scan_cache_exists'));
    await new Promise((r) => setTimeout(r, 50));
    expect(screen.queryByRole('heading')).toBeNull();
    expect(screen.queryByRole('navigation')).toBeNull();
    // The page itself is still there: the render watchdog must not take it for a blank start.
    expect(container.firstElementChild).not.toBeNull();
  });

  it('the settings button opens the dialog and a cancelled dialog changes nothing', async () => {
    const host = desktopHost({ read_projects: () => doc(1), scan_cache_exists: () => true });
    renderApp();
    const user = userEvent.setup();
    await screen.findByRole('heading', { name: 'Dashboard', level: 1 });
    await user.click(screen.getByRole('button', { name: 'Sozlam\u0430\u043b\u0430\u0440' }));
    const dialog = screen.getByRole('dialog', { name: 'Sozlamalar' });
    await user.click(within(dialog).getByRole('button', { name: 'Bekor qilish' }));
    expect(screen.queryByRole('dialog', { name: 'Sozlamalar' })).toBeNull();
    expect(host.commands()).not.toContain('set_projects_root');
  });
});

describe('root component in a browser', () => {
  it('a missing document shows the load-error screen', async () => {
    vi.stubGlobal('fetch', async () => new Response('', { status: 404 }));
    renderApp();
    const card = await screen.findByRole('alert');
    expect(within(card).getByText("Ma'lumot yuklanmadi")).toBeTruthy();
    expect(within(card).getByText('projects.json yuklanmadi (404)')).toBeTruthy();
    expect(within(card).getByText('npm run scan')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Yangilash' })).toBeNull();
  });

  it('a fetched document opens the pages with the passive scan chip', async () => {
    vi.stubGlobal('fetch', async () => new Response(JSON.stringify(doc(3)), { status: 200 }));
    renderApp('/loyihalar');
    expect(await screen.findByRole('heading', { name: 'Barcha loyihalar', level: 1 })).toBeTruthy();
    expect(screen.getByTitle('Yangilash uchun: npm run scan')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Sozlam\u0430\u043b\u0430\u0440' })).toBeNull();
  });
});
