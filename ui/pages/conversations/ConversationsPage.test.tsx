import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { refreshHookStatus, type ActivityEntry, type HookStatus, type ProjectsDocument } from '../../lib/host';
import { installFakeHost, removeFakeHost, type FakeAnswer } from '../../lib/host/fakeHost';
import { ConversationsPage } from './ConversationsPage';

// Interaction tests render whole pages; the shared 2-core machine can make them slow.
const SLOW = { timeout: 20_000 };

const NOW = Date.now();
const at = (minutesAgo: number) => new Date(NOW - minutesAgo * 60_000).toISOString();

const doc: ProjectsDocument = {
  projects: [
    { name: 'alpha', status: 'faol', statusLabel: 'Faol' },
    { name: 'bo\'sh-loyiha', status: 'mvp', statusLabel: 'MVP' },
  ],
};

const journal: ActivityEntry[] = [
  { ts: at(1), project: 'alpha', title: 'f(x) tuzatildi', summary: 'Nuqta. va qavs (bor)', kind: 'fix', machine: 'ofis' },
  { ts: at(2), project: '  ', title: 'Umumiy savol', summary: '', kind: 'javob', machine: 'uy' },
  { ts: at(3), project: 'alpha', title: 'Uzun javob', summary: `${'x'.repeat(170)} oxiri`, kind: 'javob' },
  { ts: at(4), project: 'begona', title: 'Tashqi ish', summary: '', kind: 'task' },
];

const hookOff: HookStatus = { installed: false, node_ok: true, node_version: 'v22', settings_broken: false };
const hookOn: HookStatus = { ...hookOff, installed: true };

async function desktop(answers: Record<string, FakeAnswer> = {}) {
  const host = installFakeHost({ list_activity: () => journal, hook_status: () => hookOn, sync_activity: () => 'ok', ...answers });
  await refreshHookStatus();
  return host;
}

const loads = (host: ReturnType<typeof installFakeHost>) => host.commands().filter((c) => c === 'list_activity').length;
const settle = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 30)));

afterEach(() => {
  removeFakeHost();
  vi.useRealTimers();
});

describe('loading', SLOW, () => {
  it('never overlaps under a slow host: the 3 s timer, a burst of events and the button', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    localStorage.setItem('suhbatlar-auto', '3000');
    const pending: Array<() => void> = [];
    const host = await desktop({ list_activity: () => new Promise((resolve) => pending.push(() => resolve(journal))) });
    const answer = () => act(async () => pending.splice(0).forEach((run) => run()));

    render(<ConversationsPage data={doc} />);
    expect(screen.getByText('Faoliyat yuklanmoqda...')).toBeTruthy();
    // waitFor polls with setInterval, which is faked here: settle instead.
    await settle();
    expect(loads(host)).toBe(1);
    expect(host.listeners.has('activity-changed')).toBe(true);
    act(() => {
      vi.advanceTimersByTime(9000);
      host.emit('activity-changed', null);
      host.emit('activity-changed', null);
    });
    await userEvent.click(screen.getByRole('button', { name: 'Yangilash' }));
    await settle();
    expect(loads(host)).toBe(1);

    await answer();
    expect(screen.getByRole('button', { name: /alpha/ })).toBeTruthy();
    act(() => vi.advanceTimersByTime(3000));
    await settle();
    expect(loads(host)).toBe(2);
    await answer();

    // A new interval restarts the timer.
    await userEvent.selectOptions(screen.getByRole('combobox', { name: 'Avto:' }), '5s');
    expect(localStorage.getItem('suhbatlar-auto')).toBe('5000');
    act(() => vi.advanceTimersByTime(4000));
    await settle();
    expect(loads(host)).toBe(2);
    act(() => vi.advanceTimersByTime(1000));
    await settle();
    expect(loads(host)).toBe(3);
  });

  it('Sync reaches the host once while it runs and does not reload by itself', async () => {
    let finish = () => {};
    const host = await desktop({ sync_activity: () => new Promise<string>((resolve) => (finish = () => resolve('ok'))) });
    render(<ConversationsPage data={doc} />);
    await screen.findByRole('button', { name: /alpha/ });
    const sync = screen.getByRole('button', { name: 'Sync' });
    await userEvent.click(sync);
    await userEvent.click(sync);
    await settle();
    expect(host.commands().filter((c) => c === 'sync_activity')).toHaveLength(1);
    expect(sync.getAttribute('aria-busy')).toBe('true');
    await act(async () => finish());
    await waitFor(() => expect(sync.getAttribute('aria-busy')).toBeNull());
    await userEvent.click(sync);
    await waitFor(() => expect(host.commands().filter((c) => c === 'sync_activity')).toHaveLength(2));
    expect(loads(host)).toBe(1);
  });
});

describe('hook banner', SLOW, () => {
  const banner = () => screen.queryByRole('region', { name: "Hook (AI Chat)'ni yoqasizmi?" });

  it('installs the hook, reloads the journal and disappears', async () => {
    let status = hookOff;
    const host = await desktop({
      hook_status: () => status,
      install_hook: () => {
        status = hookOn;
        return "O'rnatildi — Claude Code'ni qayta ishga tushiring.";
      },
    });
    render(<ConversationsPage data={doc} />);
    await screen.findByRole('button', { name: /alpha/ });
    expect(banner()).toBeTruthy();
    await userEvent.click(within(banner()!).getByRole('button', { name: 'Yoqish' }));
    await waitFor(() => expect(banner()).toBeNull());
    expect(host.commands()).toContain('install_hook');
    await waitFor(() => expect(loads(host)).toBe(2));
  });

  it('shows a failed install as "Xato: {message}" and warns about broken settings and a missing Node.js', async () => {
    await desktop({
      hook_status: () => ({ ...hookOff, node_ok: false }),
      install_hook: () => {
        throw 'settings yozилмади: disk to\'la';
      },
    });
    render(<ConversationsPage data={doc} />);
    const card = await screen.findByRole('region', { name: "Hook (AI Chat)'ni yoqasizmi?" });
    expect(within(card).getByText('Node.js topilmadi — avval o\'rnating:')).toBeTruthy();
    expect(within(card).getByRole('link').getAttribute('target')).toBe('_blank');
    await userEvent.click(within(card).getByRole('button', { name: 'Yoqish' }));
    expect(await within(card).findByText("Xato: settings yozилмади: disk to'la")).toBeTruthy();
  });

  it('cannot install over broken settings; "Keyinroq" and the X dismiss it', async () => {
    await desktop({ hook_status: () => ({ ...hookOff, settings_broken: true }) });
    const { unmount } = render(<ConversationsPage data={doc} />);
    const card = await screen.findByRole('region', { name: "Hook (AI Chat)'ni yoqasizmi?" });
    expect(within(card).getByText('~/.claude/settings.json buzuq — avval uni to\'g\'rilang.')).toBeTruthy();
    expect((within(card).getByRole('button', { name: 'Yoqish' }) as HTMLButtonElement).disabled).toBe(true);
    await userEvent.click(within(card).getByRole('button', { name: 'Keyinroq' }));
    expect(banner()).toBeNull();
    unmount();

    // Opened anew, the page offers it again.
    render(<ConversationsPage data={doc} />);
    await userEvent.click(within(await screen.findByRole('region', { name: "Hook (AI Chat)'ni yoqasizmi?" })).getByRole('button', { name: 'Yopish' }));
    expect(banner()).toBeNull();
  });

  it('stays hidden in a plain browser and while the hook is installed', async () => {
    await desktop();
    const { unmount } = render(<ConversationsPage data={doc} />);
    await screen.findByRole('button', { name: /alpha/ });
    expect(banner()).toBeNull();
    unmount();
    removeFakeHost();
    await refreshHookStatus();
    render(<ConversationsPage data={doc} />);
    await screen.findByRole('button', { name: /alpha/ });
    expect(banner()).toBeNull();
  });
});

describe('chat view', SLOW, () => {
  const list = () => screen.getAllByRole('button').filter((b) => b.hasAttribute('aria-pressed'));

  it('lists every document project, the general conversation first, and opens the first one', async () => {
    await desktop();
    render(<ConversationsPage data={doc} />);
    const general = await screen.findByRole('button', { name: /Barcha javoblar/ });
    expect(general.getAttribute('aria-pressed')).toBe('true');
    const empty = screen.getByRole('button', { name: /bo'sh-loyiha/ });
    expect(within(empty).getByText("yozuv yo'q")).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Barcha javoblar' })).toBeTruthy();
    expect(screen.getByText('Umumiy savol')).toBeTruthy();

    await userEvent.click(empty);
    expect(screen.getByText("Bu loyiha uchun hali yozuv yo'q.")).toBeTruthy();

    // Sorting by status puts the unknown project last; the general one stays on top.
    await userEvent.selectOptions(screen.getByRole('combobox', { name: 'Saralash:' }), 'Holat');
    expect(localStorage.getItem('suhbatlar-sort')).toBe('"status"');
    const names = list()
      .map((b) => b.textContent ?? '')
      .filter((t) => /Barcha javoblar|alpha|bo'sh-loyiha|begona/.test(t));
    expect(names.map((t) => t.match(/Barcha javoblar|alpha|bo'sh-loyiha|begona/)![0])).toEqual([
      'Barcha javoblar',
      'alpha',
      "bo'sh-loyiha",
      'begona',
    ]);

    // Hiding the general conversation keeps the selection that still exists.
    await userEvent.click(screen.getByRole('button', { name: 'Umumiy' }));
    expect(localStorage.getItem('suhbatlar-umumiy')).toBe('false');
    expect(screen.queryByRole('button', { name: /Barcha javoblar/ })).toBeNull();
    expect(screen.getByRole('heading', { name: "bo'sh-loyiha" })).toBeTruthy();
  });

  it('searches with match counts, literal highlighting and full matching summaries', async () => {
    await desktop();
    render(<ConversationsPage data={doc} />);
    await userEvent.click(await screen.findByRole('button', { name: /alpha/ }));
    const pane = () => screen.getByRole('list', { name: 'alpha' });
    // A long summary that does not match is folded behind a toggle.
    expect(within(pane()).getByRole('button', { expanded: false })).toBeTruthy();

    const search = screen.getByRole('searchbox');
    await userEvent.type(search, '(');
    expect(screen.getByText('1 loyihада mos topildi')).toBeTruthy();
    expect(within(screen.getByRole('button', { name: /alpha/ })).getByText('1')).toBeTruthy();
    expect(screen.getByText('1 mos / 2 yozuv')).toBeTruthy();
    const marks = pane().querySelectorAll('mark');
    expect([...marks].map((m) => m.textContent)).toEqual(['(', '(']);

    await userEvent.clear(search);
    await userEvent.type(search, 'oxiri');
    expect(within(pane()).queryByRole('button', { expanded: false })).toBeNull();
    expect(pane().querySelector('mark')?.textContent).toBe('oxiri');

    // A word only in a project's name keeps it listed, with no count pill.
    await userEvent.clear(search);
    await userEvent.type(search, 'begona');
    const stranger = screen.getByRole('button', { name: /begona/ });
    expect(within(stranger).queryByText(/^\d+$/)).toBeNull();
    await userEvent.clear(search);
    await userEvent.type(search, 'hech narsa yoq');
    expect(screen.getByText('Mos topilmadi.')).toBeTruthy();
    // The selection stays while the search hides it.
    expect(screen.getByRole('heading', { name: 'alpha' })).toBeTruthy();
    expect(screen.getByText("Bu loyihада mos yozuv yo'q.")).toBeTruthy();
  });

  it('a new answer appears in the open conversation without a click', async () => {
    let current = journal;
    const host = await desktop({ list_activity: () => current });
    render(<ConversationsPage data={doc} />);
    await userEvent.click(await screen.findByRole('button', { name: /alpha/ }));
    await waitFor(() => expect(host.listeners.has('activity-changed')).toBe(true));
    current = [{ ts: at(0), project: 'alpha', title: 'Yangi javob keldi', kind: 'javob' }, ...journal];
    act(() => host.emit('activity-changed', null));
    expect(await within(screen.getByRole('list', { name: 'alpha' })).findByText('Yangi javob keldi')).toBeTruthy();
    expect(screen.getByText('3 yozuv')).toBeTruthy();
  });
});

describe('terminal grid', SLOW, () => {
  let width = 1400;
  beforeEach(() => {
    width = 1400;
    localStorage.setItem('suhbatlar-view', '"terminal"');
    vi.stubGlobal(
      'ResizeObserver',
      class {
        constructor(private readonly callback: ResizeObserverCallback) {}
        observe() {
          this.callback([{ contentRect: { width } } as ResizeObserverEntry], this as unknown as ResizeObserver);
        }
        disconnect() {}
        unobserve() {}
      },
    );
  });

  const grid = () => screen.getByTestId('terminal-grid');
  const win = (name: string) => screen.getByRole('region', { name });
  const body = (name: string) => within(win(name)).getByTestId('terminal-body');

  it('takes its columns from the width: 900 px shows two even with 4 chosen, below 640 one', async () => {
    width = 900;
    localStorage.setItem('terminal-cols', '4');
    await desktop();
    const { unmount } = render(<ConversationsPage data={doc} />);
    await screen.findByRole('region', { name: 'alpha' });
    await waitFor(() => expect(grid().dataset.columns).toBe('2'));
    expect(screen.getByRole('button', { name: '4' }).getAttribute('aria-pressed')).toBe('true');
    unmount();
    width = 639;
    render(<ConversationsPage data={doc} />);
    await screen.findByRole('region', { name: 'alpha' });
    await waitFor(() => expect(grid().dataset.columns).toBe('1'));
  });

  it('shows an empty project as "bo\'sh" with the empty prompt line', async () => {
    await desktop();
    render(<ConversationsPage data={doc} />);
    const empty = await screen.findByRole('region', { name: "bo'sh-loyiha" });
    expect(within(empty).getByText("bo'sh")).toBeTruthy();
    expect(within(empty).getByText('hali yozuv yo\'q', { normalizer: (s) => s.trim() })).toBeTruthy();
    expect(within(win('alpha')).getByText('2 yozuv')).toBeTruthy();
    expect(within(win('alpha')).getByText('@ofis')).toBeTruthy();
    expect(within(win('alpha')).getByText('[fix]')).toBeTruthy();
  });

  it('resizes with the handle up to the 1.6x cap and returns to 16:9', async () => {
    await desktop();
    render(<ConversationsPage data={doc} />);
    await screen.findByRole('region', { name: 'alpha' });
    // 1400 px, 3 columns: column (1400 - 24) / 3, automatic body 258 px; jsdom's window is 768 px high.
    await waitFor(() => expect(body('alpha').style.height).toBe('258px'));
    const handle = within(win('alpha')).getByRole('separator', { name: "O'lchamni o'zgartirish" });
    fireEvent.pointerMove(handle, { clientY: 400 });
    expect(body('alpha').style.height).toBe('258px');
    fireEvent.pointerDown(handle, { clientY: 100, pointerId: 1 });
    fireEvent.pointerMove(handle, { clientY: 140, pointerId: 1 });
    expect(body('alpha').style.height).toBe('298px');
    fireEvent.pointerMove(handle, { clientY: 900, pointerId: 1 });
    fireEvent.pointerUp(handle, { clientY: 900, pointerId: 1 });
    expect(localStorage.getItem('term-h:alpha')).toBe('548');
    expect(body('alpha').style.height).toBe(`${1.6 * 258}px`);
    fireEvent.pointerMove(handle, { clientY: 100 });
    expect(localStorage.getItem('term-h:alpha')).toBe('548');

    await userEvent.click(within(win('alpha')).getByRole('button', { name: '16:9 ga qaytarish' }));
    expect(body('alpha').style.height).toBe('258px');
    expect(localStorage.getItem('term-h:alpha')).toBe('null');
    expect(within(win('alpha')).queryByRole('button', { name: '16:9 ga qaytarish' })).toBeNull();
  });

  it('minimises to bars, restores, maximises and closes with Escape', async () => {
    await desktop();
    render(<ConversationsPage data={doc} />);
    await screen.findByRole('region', { name: 'alpha' });
    await userEvent.click(within(win('alpha')).getByRole('button', { name: "Yig'ish" }));
    expect(screen.queryByRole('region', { name: 'alpha' })).toBeNull();
    const bar = screen.getByRole('button', { name: /alpha/ });
    expect(bar.getAttribute('title')).toBe('Ochish');
    await userEvent.click(bar);
    expect(win('alpha')).toBeTruthy();

    await userEvent.click(screen.getByRole('button', { name: "Hammasini yig'ish" }));
    expect(screen.queryAllByTestId('terminal-body')).toHaveLength(0);
    expect(screen.getByRole('button', { name: /umumiy/ })).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Hammasini ochish' }));
    expect(screen.getAllByTestId('terminal-body')).toHaveLength(4);

    await userEvent.click(within(win('alpha')).getByRole('button', { name: 'Full ekran' }));
    const dialog = screen.getByRole('dialog', { name: 'alpha' });
    expect(within(dialog).getByRole('button', { name: 'Qaytarish' })).toBeTruthy();
    await userEvent.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    await userEvent.click(within(win('alpha')).getByRole('button', { name: 'Full ekran' }));
    await userEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Yopish' }));
    expect(screen.queryByRole('dialog')).toBeNull();

    await userEvent.click(screen.getByRole('button', { name: '2' }));
    expect(localStorage.getItem('terminal-cols')).toBe('2');
    expect(grid().dataset.columns).toBe('2');
  });
});
