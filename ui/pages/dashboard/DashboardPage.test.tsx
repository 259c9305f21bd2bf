import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import type { ProjectsDocument } from '../../lib/host';
import { project } from '../testing/project';
import { renderAt } from '../testing/router';
import { DashboardPage } from './DashboardPage';

const activity = (last: number) => [...Array<number>(29).fill(0), last];

const doc: ProjectsDocument = {
  generatedAt: '2026-03-30T12:00:00.000Z',
  summary: { total: 9, active: 4, pushPending: 1, needsAttention: 8, totalCommits: 12345, totalLoc: 999_950, dockerCount: 2 },
  projects: [
    ...Array.from({ length: 8 }, (_, i) => project(`p${i}`, { attention: i === 5 ? ['a', 'b'] : ['dirty'], git: { activity: activity(i) } })),
    project('phone', { category: 'flutter', status: 'mvp', statusLabel: 'MVP', git: { activity: [...activity(9), 1] } }),
  ],
};

const probe = () => screen.getByTestId('probe');
const page = (data = doc) => renderAt('/', { '/': <DashboardPage data={data} />, '/loyihalar': <p>list</p> });

describe('dashboard', { timeout: 30_000 }, () => {
  it.each([
    ['Faol', '/loyihalar?status=faol'],
    ['Push kutilmoqda', '/loyihalar?quick=push'],
    ["E'tibor talab", '/loyihalar?sort=attention'],
    ['Jami commit', '/loyihalar?sort=commits'],
    ['Jami loyiha', '/loyihalar'],
  ])('counter %s opens %s as a new entry', async (label, address) => {
    const user = userEvent.setup();
    page();
    await user.click(screen.getByRole('button', { name: new RegExp(`^${label}`) }));
    expect(probe().textContent).toBe(address);
    expect(probe().dataset.nav).toBe('PUSH');
  });

  it('shows counters as the document has them and leaves two of them inert', () => {
    page();
    expect(screen.getByRole('button', { name: 'Jami commit 12k' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Jami kod (LOC) 1000k' })).toBeTruthy();
    expect(screen.getByText("Docker'li").closest('[role="button"]')).toBeNull();
    expect(screen.getByText("O'rtacha tinch (kun)").nextSibling?.textContent).toBe('—');
  });

  it('opens the list from a status map cell with category and status', async () => {
    const user = userEvent.setup();
    page();
    const cell = screen.getByRole('button', { name: 'Flutter mobil · MVP: 1 loyiha' });
    expect(screen.getByRole('button', { name: 'Flutter mobil · Faol: 0 loyiha' })).toHaveProperty('disabled', true);
    await user.click(cell);
    expect(probe().textContent).toBe('/loyihalar?status=mvp&cat=flutter');
  });

  it('lists five projects needing attention and shows the rest on request', async () => {
    const user = userEvent.setup();
    page();
    const card = screen.getByText("E'tibor talab qiladi").closest('div')!.parentElement!;
    expect(within(card).getAllByRole('link')).toHaveLength(5);
    expect(within(card).getAllByRole('link')[0].textContent).toContain('p5');
    await user.click(within(card).getByRole('button', { name: "Yana 3 tasini ko'rsatish" }));
    expect(within(card).getAllByRole('link')).toHaveLength(8);
    await user.click(within(card).getByRole('button', { name: "Kamroq ko'rsatish" }));
    expect(within(card).getAllByRole('link')).toHaveLength(5);
  });

  it('draws the trend from 30-day arrays only, daily or weekly', async () => {
    const user = userEvent.setup();
    page();
    // p1..p7 add 1..7 on the last day; the 31-value project adds nothing.
    expect(screen.getByText(/^28 commit · 7 faol repo · eng gavjum: 30\.03 \(28\)$/)).toBeTruthy();
    const chart = screen.getByRole('img', { name: 'Ish-makon commit trendi' });
    expect(chart.querySelectorAll('[data-testid="trend-slot"]')).toHaveLength(30);
    await user.click(screen.getByRole('button', { name: 'Haftalik' }));
    const slots = chart.querySelectorAll('[data-testid="trend-slot"]');
    expect(slots).toHaveLength(5);
    expect(slots[4].textContent).toBe('29.03–30.03 (2 kun): 28 commit · 7 loyiha');
  });

  it('shows the empty trend and the quiet cards for a workspace without commits', () => {
    page({ generatedAt: doc.generatedAt, summary: {}, projects: [project('calm')] });
    expect(screen.getByText("So'nggi 30 kunda commit topilmadi")).toBeTruthy();
    expect(screen.getByText('0 commit · 0 faol repo')).toBeTruthy();
    expect(screen.getByText("E'tibor talab qiladigan loyiha yo'q")).toBeTruthy();
    expect(screen.getByText("Relizga yaqin loyiha yo'q.")).toBeTruthy();
  });
});
