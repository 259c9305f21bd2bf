import { describe, expect, it } from 'vitest';
import { names, project } from '../testing/project';
import { BASELINE, chartLayout, trendPoints } from './chart';
import { attentionProjects, recentProjects, releaseProjects, statusMapRows } from './rules';
import { DAY_MS, commitTrend } from './trend';

const zeros = () => Array<number>(30).fill(0);
const withDays = (days: Record<number, number>) => {
  const a = zeros();
  for (const [i, v] of Object.entries(days)) a[Number(i)] = v;
  return a;
};
const GENERATED = '2026-03-30T12:00:00.000Z';
const REF = Date.parse(GENERATED);

describe('commit trend', () => {
  it('counts nothing when every project has 30 zeros', () => {
    const trend = commitTrend([project('a'), project('b')], GENERATED);
    expect(trend.totalCommits).toBe(0);
    expect(trend.reposCounted).toBe(0);
    expect(trend.peakDay).toBeNull();
    expect(trend.days.map((d) => d.commits)).toEqual(zeros());
  });

  it('skips activity that is not exactly 30 numbers', () => {
    const trend = commitTrend(
      [
        project('long', { git: { activity: [...zeros(), 5] } }),
        project('short', { git: { activity: [1, 2, 3] } }),
        project('texts', { git: { activity: withDays({}).map(String) as unknown as number[] } }),
        project('missing', { git: { activity: undefined } }),
        project('ok', { git: { activity: withDays({ 29: 2, 3: -4, 5: Number.NaN }) } }),
      ],
      GENERATED,
    );
    expect(trend.totalCommits).toBe(2);
    expect(trend.reposCounted).toBe(1);
    expect(trend.days[3].commits).toBe(0);
    expect(trend.days[29]).toMatchObject({ commits: 2, activeProjects: 1, dateMs: REF });
  });

  it('takes the earlier of two equal peaks and counts active projects per day', () => {
    const trend = commitTrend(
      [project('a', { git: { activity: withDays({ 4: 3, 20: 1 }) } }), project('b', { git: { activity: withDays({ 20: 2 }) } })],
      GENERATED,
    );
    expect(trend.peakDay).toMatchObject({ index: 4, commits: 3, dateMs: REF - 25 * DAY_MS });
    expect(trend.days[20]).toMatchObject({ commits: 3, activeProjects: 2 });
    expect(trend.reposCounted).toBe(2);
  });

  it('groups the days into weeks of 7, 7, 7, 7 and 2', () => {
    const trend = commitTrend(
      [project('a', { git: { activity: withDays({ 0: 1, 6: 1, 7: 5, 28: 1, 29: 1 }) } }), project('b', { git: { activity: withDays({ 29: 4 }) } })],
      GENERATED,
    );
    expect(trend.weeks.map((w) => [w.days, w.commits, w.activeProjects])).toEqual([
      [7, 2, 1],
      [7, 5, 1],
      [7, 0, 0],
      [7, 0, 0],
      [2, 6, 2],
    ]);
    expect(trend.weeks[4]).toMatchObject({ startMs: REF - DAY_MS, endMs: REF });
    expect(trend.weeks[0]).toMatchObject({ startMs: REF - 29 * DAY_MS, endMs: REF - 23 * DAY_MS });
  });

  it.each([undefined, 'not a date'])('ends on the current time when generatedAt is %j', (generatedAt) => {
    const now = Date.parse('2026-05-05T08:00:00.000Z');
    expect(commitTrend([], generatedAt, now).days[29].dateMs).toBe(now);
  });
});

describe('commit trend chart', () => {
  const trend = commitTrend([project('a', { git: { activity: withDays({ 0: 4, 29: 1 }) } })], '2026-03-30T09:00:00+05:00');

  it('labels every sixth day and the last, and gives each day a tooltip', () => {
    const points = trendPoints(trend, 'daily');
    expect(points.filter((p) => p.showLabel).map((p) => p.label)).toEqual(['01.03', '07.03', '13.03', '19.03', '25.03', '30.03']);
    expect(points[0].tooltip).toBe('01.03: 4 commit · 1 loyiha');
  });

  it('draws daily bars only for days with commits, scaled to the busiest day', () => {
    const layout = chartLayout(trendPoints(trend, 'daily'), 'daily');
    const slot = 780 / 30;
    const gap = Math.min(0.22 * slot, 5);
    expect(layout.bars.filter(Boolean)).toHaveLength(2);
    expect(layout.bars[0]).toEqual({ x: 10 + gap / 2, y: BASELINE - 192, width: slot - gap, height: 192 });
    expect(layout.bars[29]?.height).toBe(48);
    expect(layout.line[1]).toEqual({ x: 10 + slot * 1.5, y: 214 });
    expect(layout.dotRadius).toBe(2);
  });

  it('shows five weekly points, the last over two days', () => {
    const points = trendPoints(trend, 'weekly');
    expect(points).toHaveLength(5);
    expect(points.every((p) => p.showLabel)).toBe(true);
    expect(points[4].label).toBe('29.03–30.03');
    expect(points[4].tooltip).toBe('29.03–30.03 (2 kun): 1 commit · 1 loyiha');
    const layout = chartLayout(points, 'weekly');
    expect(layout.bars[0]).toMatchObject({ x: 10 + 0.14 * 156, width: 156 * 0.72 });
    expect(layout.dotRadius).toBe(3);
  });
});

describe('status map rows', () => {
  it('orders categories by project count, unknown categories last, ties by first appearance', () => {
    const rows = statusMapRows([
      project('1', { category: 'cobol', status: 'faol' }),
      project('2', { category: 'cobol', status: 'faol' }),
      project('3', { category: 'cobol', status: 'mvp' }),
      project('4', { category: 'go', status: 'mvp' }),
      project('5', { category: 'web', status: 'nomalum' }),
      project('6', { category: 'web', status: 'tashlangan' }),
      project('7', { category: 'bot', status: 'uxlayotgan' }),
      project('8', { category: undefined, status: 'faol' }),
    ]);
    expect(rows.map((r) => [r.category, r.total])).toEqual([
      ['web', 2],
      ['go', 1],
      ['bot', 1],
      ['other', 1],
      ['cobol', 3],
    ]);
    // A status outside the six columns counts in the row's total only.
    expect(rows[0].cells).toEqual([0, 0, 0, 0, 0, 1]);
    expect(rows[4].cells).toEqual([2, 0, 1, 0, 0, 0]);
  });
});

describe('dashboard lists', () => {
  it('lists projects needing attention by number of codes, ties in document order', () => {
    const list = attentionProjects([
      project('one', { attention: ['dirty'] }),
      project('none'),
      project('three', { attention: ['git-yoq', 'test-yoq', 'ci-yoq'] }),
      project('one-b', { attention: ['eskirgan'] }),
    ]);
    expect(names(list)).toEqual(['three', 'one', 'one-b']);
  });

  it('leaves out projects without a last activity and keeps unparsable ones last', () => {
    const list = recentProjects([
      project('old', { git: { lastActivity: '2026-01-01T00:00:00.000Z' } }),
      project('none', { git: { lastActivity: '' } }),
      project('bad', { git: { lastActivity: 'yesterday' } }),
      project('new', { git: { lastActivity: '2026-02-01T00:00:00.000Z' } }),
    ]);
    expect(names(list)).toEqual(['new', 'old', 'bad']);
  });

  it('lists at most five projects close to release, latest first', () => {
    const list = releaseProjects([
      project('x', { status: 'faol' }),
      ...[1, 2, 3, 4, 5, 6].map((d) => project(`r${d}`, { status: 'relizga-yaqin', git: { lastActivity: `2026-01-0${d}T00:00:00.000Z` } })),
    ]);
    expect(names(list)).toEqual(['r6', 'r5', 'r4', 'r3', 'r2']);
  });
});
