import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import type { ActivityEntry } from '../../lib/host';
import { installFakeHost, removeFakeHost } from '../../lib/host/fakeHost';
import { ActivityPage } from './ActivityPage';

// Interaction tests render whole pages; the shared 2-core machine can make them slow.
const SLOW = { timeout: 20_000 };

afterEach(removeFakeHost);

const entry = (project: string | undefined, title: string, kind = 'javob'): ActivityEntry => ({
  ts: new Date().toISOString(),
  project,
  title,
  kind,
  summary: '',
  status: 'done',
  machine: 'pc',
});

/** A host whose journal answers only when the test lets it. */
function slowHost(first: ActivityEntry[]) {
  let journal = first;
  const pending: Array<() => void> = [];
  const host = installFakeHost({
    list_activity: () => new Promise((resolve) => pending.push(() => resolve(journal))),
  });
  return {
    host,
    loads: () => host.commands().filter((c) => c === 'list_activity').length,
    setJournal: (next: ActivityEntry[]) => {
      journal = next;
    },
    answer: async () => {
      await act(async () => {
        pending.splice(0).forEach((run) => run());
      });
    },
  };
}

/** Lets every pending host call reach the fake host. */
const settle = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 30)));

const timeline = () => screen.getByRole('heading', { level: 3 });

describe('activity feed', SLOW, () => {
  it('loads all projects with limit 5000 and never runs two loads at once', async () => {
    const slow = slowHost([entry('a', 'Birinchi')]);
    render(<ActivityPage />);
    await waitFor(() => expect(slow.loads()).toBe(1));
    expect(slow.host.calls[0][1]).toEqual({ limit: 5000 });
    expect(screen.getByText('Yuklanmoqda…')).toBeTruthy();

    // A burst of events and the button while the first load runs: all dropped.
    await waitFor(() => expect(slow.host.listeners.has('activity-changed')).toBe(true));
    act(() => {
      slow.host.emit('activity-changed', null);
      slow.host.emit('activity-changed', null);
    });
    await userEvent.click(screen.getByRole('button', { name: 'Yangilash' }));
    await settle();
    expect(slow.loads()).toBe(1);

    await slow.answer();
    expect(await screen.findByText('Birinchi')).toBeTruthy();
    expect(screen.getByText('1 yozuv', { selector: 'p' })).toBeTruthy();

    // Once it has answered, the next event loads again and shows the new line without a click.
    slow.setJournal([entry('a', 'Ikkinchi'), entry('a', 'Birinchi')]);
    act(() => slow.host.emit('activity-changed', null));
    await waitFor(() => expect(slow.loads()).toBe(2));
    // While the reload runs, the previous entries stay on screen.
    expect(screen.getByText('Birinchi')).toBeTruthy();
    expect(screen.queryByText('Yuklanmoqda…')).toBeNull();
    await slow.answer();
    expect(await screen.findByText('Ikkinchi')).toBeTruthy();
  });

  it('filters by project, kind and search; "umumiy" holds the entries without a project', async () => {
    installFakeHost({
      list_activity: () => [
        entry('alpha', 'Login', 'fix'),
        entry(undefined, 'Savol'),
        entry('', 'Yana savol'),
        entry('beta', 'Reliz', 'release'),
        entry('beta', 'Audit', 'audit'),
      ],
    });
    render(<ActivityPage />);
    const select = await screen.findByRole('combobox', { name: "Loyiha bo'yicha filtr" });
    await waitFor(() => expect(within(select).getAllByRole('option')).toHaveLength(4));
    expect(within(select).getAllByRole('option').map((o) => o.textContent)).toEqual(['Barcha loyiha', 'beta', 'umumiy', 'alpha']);
    const chips = screen.getAllByRole('button', { pressed: false }).concat(screen.getAllByRole('button', { pressed: true }));
    expect(chips.map((c) => c.textContent)).toEqual(
      expect.arrayContaining(['Hammasi · 5', 'Javob · 2', 'Reliz · 1', 'Tuzatish · 1', 'audit · 1']),
    );

    await userEvent.selectOptions(select, 'umumiy');
    expect(timeline().textContent).toContain('Faoliyat — umumiy');
    expect(screen.getByText('2 / 5 yozuv (filtrlangan)')).toBeTruthy();
    expect(screen.getByText('Savol')).toBeTruthy();
    expect(screen.queryByText('Login')).toBeNull();

    await userEvent.click(screen.getByRole('button', { name: 'Filtrni tozalash' }));
    expect(timeline().textContent).toContain('Barcha faoliyat');
    expect(screen.getByText('5 yozuv', { selector: 'p' })).toBeTruthy();

    await userEvent.click(screen.getByRole('button', { name: 'audit · 1' }));
    expect(screen.getByRole('button', { name: 'audit · 1' }).getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByText('1 / 5 yozuv (filtrlangan)')).toBeTruthy();
    // Chip counts stay over all entries.
    expect(screen.getByRole('button', { name: 'Javob · 2' })).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Hammasi · 5' }));

    const search = screen.getByRole('searchbox', { name: 'Qidiruv — nom, sarlavha yoki matn…' });
    await userEvent.type(search, 'BETA');
    expect(screen.getByText('2 / 5 yozuv (filtrlangan)')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Tozalash' }));
    expect((search as HTMLInputElement).value).toBe('');
    expect(screen.queryByRole('button', { name: 'Tozalash' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Filtrni tozalash' })).toBeNull();
  });

  it('returns the project filter to all when a reload no longer has that project', async () => {
    let journal = [entry('alpha', 'A'), entry('beta', 'B')];
    const host = installFakeHost({ list_activity: () => journal });
    render(<ActivityPage />);
    const select = await screen.findByRole('combobox', { name: "Loyiha bo'yicha filtr" });
    await waitFor(() => expect(within(select).getAllByRole('option')).toHaveLength(3));
    await userEvent.selectOptions(select, 'beta');
    expect(timeline().textContent).toContain('Faoliyat — beta');

    journal = [entry('alpha', 'A2'), entry('alpha', 'A')];
    await waitFor(() => expect(host.listeners.has('activity-changed')).toBe(true));
    act(() => host.emit('activity-changed', null));
    expect(await screen.findByText('A2')).toBeTruthy();
    expect((select as HTMLSelectElement).value).toBe('all');
    expect(timeline().textContent).toContain('Barcha faoliyat');
  });

  it('in a plain browser shows the notice and an empty journal', async () => {
    render(<ActivityPage />);
    expect(screen.getByText(/faqat desktop ilovada o'qiladi/)).toBeTruthy();
    expect(await screen.findByText("Hali yozuv yo'q")).toBeTruthy();
    expect(screen.getByText('0 yozuv', { selector: 'p' })).toBeTruthy();
  });

  it('a failing host reads as an empty journal, without the browser notice', async () => {
    installFakeHost({
      list_activity: () => {
        throw 'jurnal o\'qilmadi';
      },
    });
    render(<ActivityPage />);
    expect(await screen.findByText("Hali yozuv yo'q")).toBeTruthy();
    expect(screen.queryByText(/faqat desktop ilovada o'qiladi/)).toBeNull();
  });
});
