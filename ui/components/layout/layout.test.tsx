import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ScanResult } from '../../lib/host';
import { installFakeHost, removeFakeHost } from '../../lib/host/fakeHost';
import { neutralScanContext, ScanContext, type ScanContextValue } from '../../lib/scanContext';
import { shellText } from '../../lib/strings';
import { ScanProgressCard, scanPercent } from './ScanProgressCard';
import { ScanWarningBanner, scanWarning } from './ScanWarningBanner';

function withScan(value: Partial<ScanContextValue>, children: ReactNode) {
  return <ScanContext.Provider value={{ ...neutralScanContext, ...value }}>{children}</ScanContext.Provider>;
}

afterEach(removeFakeHost);

describe('scan progress card', () => {
  it.each([
    [null, 0],
    [{ current: 3, total: 0 }, 0],
    [{ current: 1, total: 3 }, 33],
    [{ current: 2, total: 3 }, 67],
    [{ current: 9, total: 4 }, 100],
    [{ current: 4 }, 0],
  ])('percent of %j is %i', (progress, percent) => {
    expect(scanPercent(progress)).toBe(percent);
  });

  it('shows nothing unless a scan runs', () => {
    const { container } = render(withScan({ progress: { current: 1, total: 2 } }, <ScanProgressCard />));
    expect(container.innerHTML).toBe('');
  });

  it('without a total: no count, no percent, a pulsing bar', () => {
    render(withScan({ scanning: true, progress: { current: 5, total: 0, name: 'alpha' } }, <ScanProgressCard />));
    expect(screen.getByText('Skanlanmoq\u0434\u0430…')).toBeTruthy();
    expect(screen.getByText('· alpha')).toBeTruthy();
    expect(screen.queryByText(/%$/)).toBeNull();
    const bar = screen.getByRole('progressbar');
    expect(bar.getAttribute('aria-valuenow')).toBeNull();
    expect(bar.firstElementChild?.className).toContain('animate-pulse');
  });

  it('current above total shows 100%', () => {
    render(withScan({ scanning: true, progress: { current: 12, total: 10 } }, <ScanProgressCard />));
    expect(screen.getByText('Skanlanmoq\u0434\u0430… 12/10')).toBeTruthy();
    expect(screen.getByText('100%')).toBeTruthy();
    const bar = screen.getByRole('progressbar');
    expect(bar.getAttribute('aria-valuenow')).toBe('100');
    expect((bar.firstElementChild as HTMLElement).style.width).toBe('100%');
  });
});

describe('scan warning banner', () => {
  const result = (r: Partial<ScanResult>): ScanResult => ({ ok: true, message: null, usedFallback: false, ...r });

  it.each([
    ['no scan yet', null, null],
    ['a good scan', result({}), null],
    ['a good scan with a stray message', result({ message: 'x' }), null],
    ['a failed scan', result({ ok: false, message: 'Skaner xato (exit 1): boom' }), 'Skaner xato (exit 1): boom'],
    ['a failed scan without message', result({ ok: false, message: null }), null],
    ['a failed scan with an empty message', result({ ok: false, message: '' }), null],
    ['a fallback without message', result({ usedFallback: true }), null],
    ['a fallback with message', result({ usedFallback: true, message: 'zaxira' }), 'zaxira'],
  ])('%s', (_name, lastScan, expected) => {
    expect(scanWarning(lastScan)).toBe(expected);
  });

  it('shows the title, the message and the diagnostic log card', async () => {
    installFakeHost({ debug_log_path: () => '/d/scan-debug.log' });
    render(withScan({ lastScan: result({ ok: false, message: 'git topilmadi' }) }, <ScanWarningBanner />));
    const banner = screen.getByRole('alert');
    expect(within(banner).getByText("Skan to'liq bajarilmadi")).toBeTruthy();
    expect(within(banner).getByText('git topilmadi')).toBeTruthy();
    expect(await within(banner).findByText('/d/scan-debug.log')).toBeTruthy();
  });
});

describe('hook menu', () => {
  const record = (installed: boolean, node_version = '') => ({
    installed,
    node_ok: true,
    node_version,
    settings_path: '/s',
    settings_broken: false,
  });

  async function renderMenu(status: () => unknown, uninstall: () => unknown = () => 'Hook olib tashlandi') {
    vi.resetModules();
    const host = await import('../../lib/host/fakeHost');
    const fake = host.installFakeHost({ hook_status: status, uninstall_hook: uninstall });
    const { HookMenu } = await import('./HookMenu');
    const view = render(
      <div>
        <p>tashqarida</p>
        <HookMenu />
      </div>,
    );
    return { fake, view };
  }

  it('shows nothing while loading or when the status is unavailable', async () => {
    const { fake, view } = await renderMenu(() => null);
    expect(view.container.querySelector('button')).toBeNull();
    await waitFor(() => expect(fake.commands()).toContain('hook_status'));
    expect(screen.queryByRole('button', { name: 'Profil' })).toBeNull();
  });

  it('installed: green badge, node version, power button that turns it off', async () => {
    let installed = true;
    const { fake } = await renderMenu(
      () => record(installed, 'v20.19.0'),
      () => {
        installed = false;
        return "Hook o'chirildi";
      },
    );
    const button = await screen.findByRole('button', { name: 'Profil' });
    expect(screen.getByTestId('hook-badge').style.background).toBe('rgba(63, 185, 80, 0.15)');
    const user = userEvent.setup();
    await user.click(button);
    const menu = screen.getByRole('dialog', { name: 'Hook (AI Chat)' });
    expect(within(menu).getByText('Yoqilgan')).toBeTruthy();
    expect(within(menu).getByText('node v20.19.0')).toBeTruthy();
    await user.click(within(menu).getByRole('button', { name: "Hook'ni o'chirish" }));
    expect(await within(menu).findByText("Hook o'chirildi")).toBeTruthy();
    expect(fake.commands()).toContain('uninstall_hook');
    expect(within(menu).getByText("O'chiq")).toBeTruthy();
    expect(within(menu).queryByRole('button', { name: "Hook'ni o'chirish" })).toBeNull();
  });

  it('not installed: grey badge and the hint, no power button; closes on Escape and outside press', async () => {
    await renderMenu(() => record(false));
    const button = await screen.findByRole('button', { name: 'Profil' });
    expect(screen.getByTestId('hook-badge').style.background).toBe('rgba(125, 133, 144, 0.15)');
    fireEvent.click(button);
    const menu = screen.getByRole('dialog');
    expect(within(menu).getByText("O'chiq")).toBeTruthy();
    expect(within(menu).getByText('Suhbatlar sahifas\u0438dan yoqing')).toBeTruthy();
    expect(within(menu).queryByRole('button')).toBeNull();
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.click(button);
    fireEvent.mouseDown(within(menu.ownerDocument.body).getByText('tashqarida'));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('a failed switch shows "Xato: …"', async () => {
    await renderMenu(() => record(true), () => {
      throw 'ruxsat yo\u2019q';
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Profil' }));
    expect(screen.queryByText(/^node /)).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: "Hook'ni o'chirish" }));
    expect(await screen.findByText('Xato: ruxsat yo\u2019q')).toBeTruthy();
  });
});

describe('page layout', () => {
  async function renderLayout() {
    const { MemoryRouter } = await import('react-router');
    const { PageLayout } = await import('./PageLayout');
    return render(
      <MemoryRouter initialEntries={['/faoliyat']}>
        <PageLayout title="Faoliyat" subtitle="jonli">
          <p>mazmun</p>
        </PageLayout>
      </MemoryRouter>,
    );
  }

  it('collapses the docked sidebar and remembers it', async () => {
    await renderLayout();
    fireEvent.click(screen.getByRole('button', { name: "Sidebarni yig'ish" }));
    expect(localStorage.getItem('sidebar-collapsed')).toBe('true');
    const expand = screen.getByRole('button', { name: 'Sidebarni kengaytirish' });
    expect(expand.getAttribute('title')).toBe('Kengaytirish');
    // Collapsed: only icons, each named by its label, the active one marked.
    const nav = within(screen.getByRole('navigation'));
    expect(nav.getByRole('link', { name: 'Faoliyat' }).getAttribute('aria-current')).toBe('page');
    expect(nav.queryByText('Panel')).toBeNull();
    expect(screen.getByTitle('Zelvaro v1.6.0')).toBeTruthy();
    cleanup();
    await renderLayout();
    expect(screen.getByRole('button', { name: 'Sidebarni kengaytirish' })).toBeTruthy();
  });

  it.each([
    ['the backdrop', () => fireEvent.click(screen.getByTestId('drawer-backdrop'))],
    ['its close button', () => fireEvent.click(screen.getByRole('button', { name: 'Yopish' }))],
    ['a navigation item', () => fireEvent.click(within(screen.getAllByRole('navigation')[1]).getByRole('link', { name: 'Loyihalar' }))],
  ])('the drawer opens from the menu button and closes on %s', async (_name, close) => {
    await renderLayout();
    expect(screen.getAllByRole('navigation')).toHaveLength(1);
    fireEvent.click(screen.getByRole('button', { name: 'Menyuni ochish' }));
    expect(screen.getAllByRole('navigation')).toHaveLength(2);
    close();
    expect(screen.getAllByRole('navigation')).toHaveLength(1);
  });

  it('the theme button names the theme it switches to', async () => {
    await renderLayout();
    const nav = screen.getByRole('complementary');
    const button = within(nav).getByRole('button', { name: 'Tem\u0430\u043d\u0438 almashtirish' });
    expect(button.textContent).toBe("Yorug' tema");
    fireEvent.click(button);
    expect(button.textContent).toBe("Qorong'u tema");
    expect(button.getAttribute('title')).toBe(shellText.themeDarkTip);
  });
});
