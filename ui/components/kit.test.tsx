import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { ActivityEntry } from '../lib/host';
import { installFakeHost, removeFakeHost } from '../lib/host/fakeHost';
import { ActivityTimelineCard, isLongSummary, visibleSummary } from './ActivityTimelineCard';
import { DeployBadge } from './DeployBadge';
import { Sparkline } from './Sparkline';
import { roundedRectsPath, sparkBars } from './sparkBars';
import { Button } from './ui/Button';
import { StatCard } from './ui/StatCard';

afterEach(removeFakeHost);

describe('sparkline', () => {
  it.each([
    ['all zeros are stubs only', Array(30).fill(0), 0, 30],
    ['negative, missing and non-finite counts are stubs', [-1, Number.NaN, Number.POSITIVE_INFINITY, 2], 1, 3],
    ['every day with commits is a bar', [1, 2, 3], 3, 0],
    ['no days draw nothing', [], 0, 0],
  ])('%s', (_name, values, bars, stubs) => {
    const shape = sparkBars(values);
    expect([shape.bars.length, shape.stubs.length]).toEqual([bars, stubs]);
  });

  it('bars scale to the largest count with a floor of 2 units and stand on the bottom edge', () => {
    const { bars, stubs } = sparkBars([0, 1, 100]);
    expect(bars.map((b) => b.height)).toEqual([2, 98]);
    expect(bars.map((b) => b.y + b.height)).toEqual([100, 100]);
    expect(bars[1].x).toBeCloseTo((100 / 3) * 2 + 1);
    expect(bars[1].width).toBeCloseTo(100 / 3 - 2);
    expect(stubs).toEqual([{ x: 1, y: 98.5, width: expect.closeTo(100 / 3 - 2), height: 1.5 }]);
  });

  it.each([
    ['corners of a wide bar', { x: 1, y: 10, width: 4, height: 90 }, 'M1.8 10h2.4a0.8 0.8 0 0 1 0.8 0.8v88.4a0.8 0.8 0 0 1 -0.8 0.8h-2.4a0.8 0.8 0 0 1 -0.8 -0.8v-88.4a0.8 0.8 0 0 1 0.8 -0.8z'],
    ['a low stub cuts the vertical radius', { x: 0, y: 98.5, width: 2, height: 1.5 }, 'M0.8 98.5h0.4a0.8 0.75 0 0 1 0.8 0.75v0a0.8 0.75 0 0 1 -0.8 0.75h-0.4a0.8 0.75 0 0 1 -0.8 -0.75v0a0.8 0.75 0 0 1 0.8 -0.75z'],
    ['a narrow bar cuts the horizontal radius', { x: 0, y: 0, width: 1, height: 4 }, 'M0.5 0h0a0.5 0.8 0 0 1 0.5 0.8v2.4a0.5 0.8 0 0 1 -0.5 0.8h0a0.5 0.8 0 0 1 -0.5 -0.8v-2.4a0.5 0.8 0 0 1 0.5 -0.8z'],
    ['an empty rectangle draws nothing', { x: 0, y: 0, width: 0, height: 4 }, ''],
  ])('path: %s', (_name, rect, d) => {
    expect(roundedRectsPath([rect])).toBe(d);
  });

  it('draws one path per kind under its accessible name', () => {
    render(<Sparkline values={[0, 1, 0, 3]} />);
    const chart = screen.getByRole('img', { name: "So'nggi 4 kun faollik" });
    expect(chart.querySelectorAll('[data-kind="stub"]')).toHaveLength(1);
    expect(chart.querySelectorAll('[data-kind="bar"]')).toHaveLength(1);
    expect(chart.querySelector('[data-kind="bar"]')?.getAttribute('d')?.match(/M/g)).toHaveLength(2);
  });
});

describe('deploy badge', () => {
  it.each([
    ['dev is hidden by default', { name: 'a' }, {}, null],
    ['dev with showDev', { name: 'a' }, { showDev: true }, 'Ishlanmoqda'],
    ['a guess ends with a question mark', { name: 'a', deployStatus: 'web', deploySource: 'auto' }, {}, 'Jonli?'],
    ['play with its track', { name: 'a', deployStatus: 'play', deployTrack: 'yopiq-test' }, {}, 'Play· yopiq-test'],
    ['no track at small size', { name: 'a', deployStatus: 'play', deployTrack: 'yopiq-test' }, { size: 'sm' as const }, 'Play'],
  ])('%s', (_name, project, props, text) => {
    const { container } = render(<DeployBadge project={project} {...props} />);
    expect(container.textContent || null).toBe(text);
  });
});

describe('button and stat card', () => {
  it('loading disables the button and marks it busy', () => {
    render(<Button loading>Saqlash</Button>);
    const button = screen.getByRole('button', { name: 'Saqlash' }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.getAttribute('aria-busy')).toBe('true');
  });

  it('a stat card with an action is a button for mouse and keyboard', () => {
    let runs = 0;
    render(<StatCard label="Faol" value={3} onClick={() => runs++} />);
    const card = screen.getByRole('button', { name: /Faol/ });
    fireEvent.click(card);
    fireEvent.keyDown(card, { key: 'Enter' });
    fireEvent.keyDown(card, { key: ' ' });
    expect(runs).toBe(3);
  });
});

describe('activity timeline', () => {
  it.each([
    ['same as title', { title: 'Tuzatildi', summary: '  Tuzatildi ' }, null],
    ['blank', { title: 'T', summary: '   ' }, null],
    ['different', { title: 'T', summary: ' batafsil ' }, 'batafsil'],
  ])('summary %s', (_name, entry, expected) => {
    expect(visibleSummary({ ts: '', ...entry })).toBe(expected);
  });

  it.each([
    ['short', 'bir qator', false],
    ['one line break', 'a\nb', false],
    ['two line breaks', 'a\nb\nc', true],
    ['161 characters', 'x'.repeat(161), true],
    ['160 characters', 'x'.repeat(160), false],
  ])('%s summary is long=%s', (_name, summary, long) => {
    expect(isLongSummary(summary)).toBe(long);
  });

  const entries: ActivityEntry[] = [
    { ts: new Date().toISOString(), project: 'alpha', kind: 'fix', title: 'Login tuzatildi', summary: 'a\nb\nc', status: 'wip' },
    { ts: new Date().toISOString(), project: 'beta', kind: 'yangi', title: 'Vazifa', status: 'blocked' },
  ];

  it('shows entries with kind, status and project, and long summaries open on click', () => {
    render(<ActivityTimelineCard items={entries} />);
    expect(screen.getByText('2 yozuv')).toBeTruthy();
    const list = within(screen.getByRole('list'));
    expect(list.getByText('Tuzatish')).toBeTruthy();
    expect(list.getByText('Jarayonda')).toBeTruthy();
    expect(list.getByText('Bloklangan')).toBeTruthy();
    expect(list.getByText(/^alpha ·/)).toBeTruthy();
    const toggle = list.getByRole('button', { expanded: false });
    fireEvent.click(toggle);
    expect(toggle.getAttribute('aria-expanded')).toBe('true');
  });

  it('fetches the list for one project, without project names; a failure shows the empty journal', async () => {
    const host = installFakeHost({
      list_activity: ({ project }) => {
        if (project === 'alpha') return [entries[0]];
        throw 'jurnal o\u02bbqilmadi';
      },
    });
    const { rerender } = render(<ActivityTimelineCard project="alpha" limit={10} />);
    expect(screen.getByText('Yuklanmoqda…')).toBeTruthy();
    expect(await screen.findByText('Login tuzatildi')).toBeTruthy();
    expect(screen.queryByText(/^alpha ·/)).toBeNull();
    rerender(<ActivityTimelineCard project="beta" limit={10} />);
    expect(await screen.findByText("Hali yozuv yo'q")).toBeTruthy();
    await waitFor(() =>
      expect(host.calls.map(([, a]) => a)).toEqual([
        { limit: 10, project: 'alpha' },
        { limit: 10, project: 'beta' },
      ]),
    );
  });
});
