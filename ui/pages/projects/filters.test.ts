import { describe, expect, it } from 'vitest';
import { names, project } from '../testing/project';
import {
  activeFilterCount,
  categoryKeys,
  defaultFilters,
  filterProjects,
  gridOrder,
  nextTableSort,
  readFilters,
  SORT_KEYS,
  sortByKey,
  TABLE_KEYS,
  tableOrder,
  writeFilters,
  type FilterState,
  type GridSort,
  type TableSort,
} from './filters';

const state = (over: Partial<FilterState>): FilterState => ({ ...defaultFilters, ...over });

describe('filter state in the address', () => {
  it.each([
    ['', defaultFilters],
    ['q=chat&status=mvp&cat=web&quick=live&sort=loc', state({ query: 'chat', status: 'mvp', cat: 'web', quick: 'live', sort: 'loc' })],
    // Unknown status and category texts stay; unknown quick and sort fall back.
    ['status=zzz&cat=cobol&quick=later&sort=size', state({ status: 'zzz', cat: 'cobol' })],
    ['q=%20%20', state({ query: '  ' })],
  ])('reads %j', (query, expected) => {
    expect(readFilters(new URLSearchParams(query))).toEqual(expected);
  });

  it.each([
    [defaultFilters, ''],
    [state({ sort: 'attention', status: 'all', cat: 'all' }), ''],
    [state({ sort: 'name', quick: 'push', cat: 'go', status: 'faol', query: 'a b' }), 'q=a+b&status=faol&cat=go&quick=push&sort=name'],
    [state({ query: '100%' }), 'q=100%25'],
  ])('writes %j as %j in a fixed key order', (filters, expected) => {
    expect(writeFilters(filters).toString()).toBe(expected);
  });

  it('drops unknown quick and sort values on the next write', () => {
    const read = readFilters(new URLSearchParams('quick=later&sort=size&status=mvp'));
    expect(writeFilters({ ...read, cat: 'go' }).toString()).toBe('status=mvp&cat=go');
  });

  it.each([
    [defaultFilters, 0],
    [state({ sort: 'loc' }), 0],
    [state({ query: '   ' }), 1],
    [state({ query: 'x', status: 'mvp', cat: 'go', quick: 'dirty' }), 4],
  ])('counts active filters of %j as %i', (filters, count) => {
    expect(activeFilterCount(filters)).toBe(count);
  });
});

describe('filtering', () => {
  const all = [
    project('ahead', { git: { ahead: 2 } }),
    project('dirty', { git: { dirty: 3 } }),
    project('nogit', { hasGit: false, tests: 0, git: { ahead: null, dirty: null } }),
    project('stale', { attention: ['test-yoq', 'eskirgan'], tests: 0 }),
    project('live', { liveUrl: 'https://live.example', deployStatus: 'web', status: 'mvp', category: 'web' }),
    project('play', { deployStatus: 'play', deployTrack: 'yopiq-test', category: 'flutter', status: 'relizga-yaqin' }),
    project('odd-deploy', { deployStatus: 'moon' }),
  ];

  it.each<[Partial<FilterState>, string[]]>([
    [{ quick: 'push' }, ['ahead']],
    [{ quick: 'dirty' }, ['dirty']],
    [{ quick: 'no-tests' }, ['nogit', 'stale']],
    [{ quick: 'stale' }, ['stale']],
    [{ quick: 'live' }, ['live']],
    [{ quick: 'prod' }, ['live', 'play']],
    [{ quick: 'play' }, ['play']],
    [{ status: 'mvp' }, ['live']],
    [{ cat: 'flutter' }, ['play']],
    [{ status: 'tashlangan' }, []],
    [{ cat: 'cobol' }, []],
    [{ status: 'faol', quick: 'dirty' }, ['dirty']],
  ])('%j keeps %j', (over, expected) => {
    expect(names(filterProjects(all, state(over)))).toEqual(expected);
  });

  const searchable = [
    project('Alpha', { readme: { title: 'Kassa tizimi', description: 'Do\u0027kon uchun' }, stacks: ['flutter', 'docker'] }),
    project('beta', { readme: { title: 'beta', description: null }, languages: [{ lang: 'TypeScript', files: 1, loc: 5 }] }),
  ];

  it.each([
    ['alpha', ['Alpha']],
    ['KASSA', ['Alpha']],
    ["do'kon", ['Alpha']],
    ['docker', ['Alpha']],
    ['typescript', ['beta']],
    ['  beta  ', ['beta']],
    // The five parts are joined by single spaces, so a query may run across two of them.
    ['tizimi do', ['Alpha']],
    ['   ', ['Alpha', 'beta']],
    ['null', []],
    ['gamma', []],
  ])('query %j finds %j', (query, expected) => {
    expect(names(filterProjects(searchable, state({ query })))).toEqual(expected);
  });
});

describe('grid order', () => {
  const docs = [
    project('b-old', { attention: ['dirty'], loc: 5, git: { lastActivity: '2026-01-01T00:00:00.000Z', commitCount: 9, dirty: 1 } }),
    project('a-none', { attention: [], loc: 50, git: { lastActivity: '', commitCount: null, dirty: null } }),
    project('c-new', { attention: ['dirty'], loc: 5, git: { lastActivity: '2026-02-01T00:00:00.000Z', commitCount: 9, dirty: 4 } }),
    project('Ä-most', { attention: ['git-yoq', 'test-yoq', 'ci-yoq'], loc: 1, git: { lastActivity: 'not a date', commitCount: 2 } }),
  ];

  it.each<[GridSort, string[]]>([
    ['attention', ['Ä-most', 'c-new', 'b-old', 'a-none']],
    ['activity', ['c-new', 'b-old', 'a-none', 'Ä-most']],
    ['commits', ['b-old', 'c-new', 'Ä-most', 'a-none']],
    ['loc', ['a-none', 'b-old', 'c-new', 'Ä-most']],
    // Locale-aware: "Ä" sorts with "a", not after "z" as code units would.
    ['name', ['Ä-most', 'a-none', 'b-old', 'c-new']],
    ['dirty', ['c-new', 'b-old', 'a-none', 'Ä-most']],
  ])('by %s', (sort, expected) => {
    expect(names(gridOrder(docs, sort))).toEqual(expected);
  });
});

describe('table order', () => {
  const rows = [
    project('delta', { status: 'mvp', loc: 5, sizeMB: 1, git: { commitCount: 3, commitsLast30: null, lastActivity: '2026-01-02T00:00:00.000Z' } }),
    project('alpha', { status: 'nomalum', loc: 5, sizeMB: 0.4, git: { commitCount: null, commitsLast30: 2, lastActivity: '' } }),
    project('charlie', { status: 'faol', loc: 9, sizeMB: 0, git: { commitCount: 3, commitsLast30: 2, lastActivity: '2026-01-03T00:00:00.000Z' } }),
    project('bravo', { status: 'tashlangan', loc: 5, sizeMB: 11.2, git: { commitCount: 0, commitsLast30: 0, lastActivity: 'x' } }),
    project('echo', { status: undefined, loc: 1, sizeMB: 1, git: { commitCount: 1, commitsLast30: 7, lastActivity: '2026-01-02T00:00:00.000Z' } }),
  ];

  it.each<[TableSort, string[]]>([
    [{ key: 'name', dir: 'asc' }, ['alpha', 'bravo', 'charlie', 'delta', 'echo']],
    [{ key: 'name', dir: 'desc' }, ['echo', 'delta', 'charlie', 'bravo', 'alpha']],
    [{ key: 'status', dir: 'asc' }, ['charlie', 'delta', 'bravo', 'alpha', 'echo']],
    [{ key: 'status', dir: 'desc' }, ['echo', 'alpha', 'bravo', 'delta', 'charlie']],
    [{ key: 'loc', dir: 'desc' }, ['charlie', 'delta', 'bravo', 'alpha', 'echo']],
    [{ key: 'loc', dir: 'asc' }, ['echo', 'alpha', 'bravo', 'delta', 'charlie']],
    [{ key: 'size', dir: 'asc' }, ['charlie', 'alpha', 'delta', 'echo', 'bravo']],
    [{ key: 'commit', dir: 'desc' }, ['delta', 'charlie', 'echo', 'bravo', 'alpha']],
    [{ key: 'recent', dir: 'desc' }, ['echo', 'charlie', 'alpha', 'delta', 'bravo']],
    [{ key: 'activity', dir: 'desc' }, ['charlie', 'echo', 'delta', 'bravo', 'alpha']],
  ])('%j', (sort, expected) => {
    expect(names(tableOrder(rows, sort))).toEqual(expected);
  });

  it.each<[TableSort, TableSort['key'], TableSort]>([
    [{ key: 'activity', dir: 'desc' }, 'activity', { key: 'activity', dir: 'asc' }],
    [{ key: 'activity', dir: 'asc' }, 'activity', { key: 'activity', dir: 'desc' }],
    [{ key: 'activity', dir: 'desc' }, 'name', { key: 'name', dir: 'asc' }],
    [{ key: 'name', dir: 'asc' }, 'loc', { key: 'loc', dir: 'desc' }],
    [{ key: 'name', dir: 'asc' }, 'status', { key: 'status', dir: 'desc' }],
  ])('a click from %j on %s gives %j', (current, key, expected) => {
    expect(nextTableSort(current, key)).toEqual(expected);
  });
});

describe('sorting by a key', () => {
  it('works out each key once and keeps equal keys in the given order', () => {
    const list = ['b2', 'a1', 'c2', 'd1', 'e2'].map((n) => project(n));
    const seen: string[] = [];
    const sorted = sortByKey(list, (p) => (seen.push(p.name), Number(p.name[1])), (a, b) => b - a);
    expect(names(sorted)).toEqual(['b2', 'c2', 'e2', 'a1', 'd1']);
    expect(seen.sort()).toEqual(['a1', 'b2', 'c2', 'd1', 'e2']);
    expect(names(list)).toEqual(['b2', 'a1', 'c2', 'd1', 'e2']);
  });

  it('keeps the document order of exact ties in both table directions', () => {
    const twins = [project('x', { loc: 1 }), project('x', { loc: 1, path: 'second' })];
    for (const dir of ['asc', 'desc'] as const) {
      expect(tableOrder(twins, { key: 'loc', dir }).map((p) => p.path)).toEqual(['x', 'second']);
    }
  });
});

describe('narrowing an ordered list', () => {
  // Ties on every key, equal names and a project that matches nothing, in a mixed-up order.
  const list = [
    project('beta', { status: 'mvp', loc: 5, attention: ['dirty'], git: { commitCount: 3, dirty: 1, lastActivity: '2026-01-02T00:00:00.000Z' } }),
    project('alpha', { status: 'faol', loc: 5, attention: [], git: { commitCount: 3, ahead: 1, lastActivity: '' } }),
    project('beta', { status: 'mvp', loc: 5, path: 'second', attention: ['dirty'], git: { commitCount: 3, dirty: 1, lastActivity: '2026-01-02T00:00:00.000Z' } }),
    project('gamma', { status: 'faol', loc: 9, attention: ['dirty'], git: { commitCount: 0, dirty: 2, lastActivity: '2026-01-03T00:00:00.000Z' } }),
    project('delta', { status: 'mvp', loc: 1, attention: [], git: { commitCount: 3, lastActivity: '2026-01-02T00:00:00.000Z' } }),
  ];
  const filters = [state({ query: 'a' }), state({ query: 'bet' }), state({ status: 'mvp' }), state({ quick: 'dirty' }), state({ query: 'zzz' })];
  const orders: Array<[string, (l: typeof list) => typeof list]> = [
    ...SORT_KEYS.map((sort): [string, (l: typeof list) => typeof list] => [`grid ${sort}`, (l) => gridOrder(l, sort)]),
    ...TABLE_KEYS.flatMap((key) =>
      (['asc', 'desc'] as const).map((dir): [string, (l: typeof list) => typeof list] => [`table ${key} ${dir}`, (l) => tableOrder(l, { key, dir })]),
    ),
  ];

  it.each(orders)('%s: gives what ordering the narrowed list gives', (_name, order) => {
    for (const filter of filters) {
      expect(filterProjects(order(list), filter)).toEqual(order(filterProjects(list, filter)));
    }
  });
});

it('offers each category once in code-unit order', () => {
  const list = [project('a', { category: 'web' }), project('b', { category: 'Zeta' }), project('c', { category: 'bot' }), project('d', { category: 'web' })];
  expect(categoryKeys(list)).toEqual(['Zeta', 'bot', 'web']);
});
