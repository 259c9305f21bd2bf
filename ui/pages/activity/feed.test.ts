import { describe, expect, it } from 'vitest';
import type { ActivityEntry } from '../../lib/host';
import { filterActive, filterEntries, keepProject, kindChips, noFilter, projectOptions } from './feed';

const e = (project: string | undefined, title: string, kind?: string, summary = ''): ActivityEntry => ({
  ts: '2026-01-01T00:00:00Z',
  project,
  title,
  kind,
  summary,
});

const entries: ActivityEntry[] = [
  e('alpha', 'Login tuzatildi', 'fix'),
  e(undefined, 'Umumiy savol', 'javob'),
  e('', 'Bo\'sh loyiha', undefined),
  e('beta', 'Reliz 1.2', 'release', 'Yangi versiya\nchiqdi'),
  e('alpha', 'Sahifa', 'deploy'),
  e('gamma', 'Boshqa ish', 'audit'),
  e('beta', 'Jadval', 'javob'),
];

const titles = (list: ActivityEntry[]) => list.map((x) => x.title);

describe('feed filter', () => {
  it.each([
    ['no filter keeps all in order', {}, titles(entries)],
    ['entries without a project count as "umumiy"', { project: 'umumiy' }, ['Umumiy savol', "Bo'sh loyiha"]],
    ['a missing kind is "task"', { kind: 'task' }, ["Bo'sh loyiha"]],
    ['kind and project together', { kind: 'javob', project: 'beta' }, ['Jadval']],
    ['a word found only in the project name', { query: '  GAMMA ' }, ['Boshqa ish']],
    ['search reaches the summary', { query: 'versiya' }, ['Reliz 1.2']],
    ['search across the line break between parts', { query: 'beta\nreliz' }, ['Reliz 1.2']],
    ['blank query is no filter', { query: '   ' }, titles(entries)],
  ])('%s', (_name, change, expected) => {
    expect(titles(filterEntries(entries, { ...noFilter, ...change }))).toEqual(expected);
  });

  it.each([
    [{}, false],
    [{ query: '  ' }, false],
    [{ query: 'x' }, true],
    [{ kind: 'fix' }, true],
    [{ project: 'umumiy' }, true],
  ])('filter %o active: %s', (change, active) => {
    expect(filterActive({ ...noFilter, ...change })).toBe(active);
  });
});

describe('project select and kind chips', () => {
  it('orders projects by count, ties by key in locale order', () => {
    const list = [e('b', '1'), e('a', '2'), e('c', '3'), e('c', '4'), e('Ä', '5'), e(undefined, '6')];
    expect(projectOptions(list)).toEqual([
      { key: 'c', count: 2 },
      { key: 'a', count: 1 },
      { key: 'Ä', count: 1 },
      { key: 'b', count: 1 },
      { key: 'umumiy', count: 1 },
    ]);
  });

  it('lists known kinds in their order, then other kinds by key, with counts over all entries', () => {
    expect(kindChips(entries)).toEqual([
      { key: 'javob', count: 2 },
      { key: 'release', count: 1 },
      { key: 'fix', count: 1 },
      { key: 'task', count: 1 },
      { key: 'audit', count: 1 },
      { key: 'deploy', count: 1 },
    ]);
  });

  it.each([
    ['all stays all', 'all', 'all'],
    ['a project still present stays', 'beta', 'beta'],
    ['"umumiy" stays while entries without a project remain', 'umumiy', 'umumiy'],
    ['a project that is gone returns to all', 'delta', 'all'],
  ])('%s', (_name, project, expected) => {
    expect(keepProject(project, entries)).toBe(expected);
  });
});
