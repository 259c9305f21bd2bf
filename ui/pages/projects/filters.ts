// The projects list's rules: the filter state in the address, filtering and both orders.
import type { ProjectRecord } from '../../lib/host';
import { deployState, statusOrder } from '../../lib/vocab';

export const STATUS_KEYS = ['faol', 'relizga-yaqin', 'mvp', 'rivojlanmoqda', 'uxlayotgan', 'tashlangan'] as const;
export const QUICK_KEYS = ['push', 'dirty', 'no-tests', 'stale', 'live', 'prod', 'play'] as const;
export const SORT_KEYS = ['attention', 'activity', 'commits', 'loc', 'name', 'dirty'] as const;

export type QuickFilter = (typeof QUICK_KEYS)[number];
export type GridSort = (typeof SORT_KEYS)[number];

export interface FilterState {
  query: string;
  /** "all", a status key, or any other text as the address had it. */
  status: string;
  /** "all", a category key, or any other text as the address had it. */
  cat: string;
  quick: QuickFilter | null;
  sort: GridSort;
}

export const defaultFilters: FilterState = { query: '', status: 'all', cat: 'all', quick: null, sort: 'attention' };

function oneOf<T extends string>(list: readonly T[], value: string | null): T | null {
  return value !== null && (list as readonly string[]).includes(value) ? (value as T) : null;
}

/** The filter state an address's query string stands for. */
export function readFilters(params: URLSearchParams): FilterState {
  return {
    query: params.get('q') ?? '',
    status: params.get('status') ?? 'all',
    cat: params.get('cat') ?? 'all',
    quick: oneOf(QUICK_KEYS, params.get('quick')),
    sort: oneOf(SORT_KEYS, params.get('sort')) ?? 'attention',
  };
}

/** The query string for a filter state: only the keys that differ from the default, in a fixed order. */
export function writeFilters(state: Partial<FilterState>): URLSearchParams {
  const params = new URLSearchParams();
  if (state.query) params.set('q', state.query);
  if (state.status && state.status !== 'all') params.set('status', state.status);
  if (state.cat && state.cat !== 'all') params.set('cat', state.cat);
  if (state.quick) params.set('quick', state.quick);
  if (state.sort && state.sort !== 'attention') params.set('sort', state.sort);
  return params;
}

/** Address of the projects list narrowed by the given filters. */
export function projectsHref(state: Partial<FilterState> = {}): string {
  const query = writeFilters(state).toString();
  return query ? `/loyihalar?${query}` : '/loyihalar';
}

/** Filters in force; the grid sort is not one of them. */
export function activeFilterCount(state: FilterState): number {
  return (
    (state.query !== '' ? 1 : 0) +
    (state.status !== 'all' ? 1 : 0) +
    (state.cat !== 'all' ? 1 : 0) +
    (state.quick !== null ? 1 : 0)
  );
}

const num = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

const parsedActivity = new WeakMap<ProjectRecord, { text: string; ms: number | null }>();

/** Milliseconds of the project's last activity; null when missing or unparsable. */
export function lastActivityMs(project: ProjectRecord): number | null {
  const text = project.git?.lastActivity;
  if (typeof text !== 'string' || text === '') return null;
  // Lists, orders and rows ask again and again; each text is parsed once.
  const known = parsedActivity.get(project);
  if (known?.text === text) return known.ms;
  const parsed = Date.parse(text);
  const ms = Number.isNaN(parsed) ? null : parsed;
  parsedActivity.set(project, { text, ms });
  return ms;
}

/** Milliseconds of the project's last activity for ordering; missing or unparsable is 0. */
export function activityTime(project: ProjectRecord): number {
  return lastActivityMs(project) ?? 0;
}

const haystacks = new WeakMap<ProjectRecord, string>();

/** Name, README title and description, stacks and languages as one lower-case text. */
export function searchText(project: ProjectRecord): string {
  let text = haystacks.get(project);
  if (text === undefined) {
    const stacks = Array.isArray(project.stacks) ? project.stacks.join(' ') : '';
    const langs = Array.isArray(project.languages) ? project.languages.map((l) => l?.lang ?? '').join(' ') : '';
    text = [project.name ?? '', project.readme?.title ?? '', project.readme?.description ?? '', stacks, langs]
      .join(' ')
      .toLowerCase();
    haystacks.set(project, text);
  }
  return text;
}

function passesQuick(project: ProjectRecord, quick: QuickFilter): boolean {
  switch (quick) {
    case 'push':
      return num(project.git?.ahead) > 0;
    case 'dirty':
      return num(project.git?.dirty) > 0;
    case 'no-tests':
      return !(num(project.tests) > 0);
    case 'stale':
      return Array.isArray(project.attention) && project.attention.includes('eskirgan');
    case 'live':
      return Boolean(project.liveUrl);
    case 'prod':
      return deployState(project) !== 'dev';
    case 'play':
      return deployState(project) === 'play';
  }
}

export function filterProjects(projects: readonly ProjectRecord[], state: FilterState): ProjectRecord[] {
  const needle = state.query.trim().toLowerCase();
  return projects.filter(
    (p) =>
      (state.status === 'all' || p.status === state.status) &&
      (state.cat === 'all' || p.category === state.cat) &&
      (state.quick === null || passesQuick(p, state.quick)) &&
      (needle === '' || searchText(p).includes(needle)),
  );
}

const collator = new Intl.Collator();
const nameOf = (p: ProjectRecord) => String(p.name ?? '');
const attentionCount = (p: ProjectRecord) => (Array.isArray(p.attention) ? p.attention.length : 0);

/**
 * The projects sorted by a key worked out once for each project rather than at every comparison
 * (parsing a date per comparison costs more than the sort itself); equal keys keep the given order.
 */
export function sortByKey<K>(
  projects: readonly ProjectRecord[],
  keyOf: (p: ProjectRecord) => K,
  compare: (a: K, b: K) => number,
): ProjectRecord[] {
  const keyed = projects.map((project) => ({ project, key: keyOf(project) }));
  keyed.sort((a, b) => compare(a.key, b.key));
  return keyed.map((k) => k.project);
}

const descending = (a: number, b: number) => b - a;
const byNumber = (value: (p: ProjectRecord) => number) => (projects: readonly ProjectRecord[]) =>
  sortByKey(projects, value, descending);

const gridSorts: Record<GridSort, (projects: readonly ProjectRecord[]) => ProjectRecord[]> = {
  attention: (projects) =>
    sortByKey(
      projects,
      (p) => [attentionCount(p), activityTime(p)] as const,
      (a, b) => b[0] - a[0] || b[1] - a[1],
    ),
  activity: byNumber(activityTime),
  commits: byNumber((p) => num(p.git?.commitCount)),
  loc: byNumber((p) => num(p.loc)),
  name: (projects) => sortByKey(projects, nameOf, collator.compare),
  dirty: byNumber((p) => num(p.git?.dirty)),
};

/** Cards' order; equal projects keep the document's order. */
export function gridOrder(projects: readonly ProjectRecord[], sort: GridSort): ProjectRecord[] {
  return (gridSorts[sort] ?? gridSorts.activity)(projects);
}

export const TABLE_KEYS = ['name', 'status', 'loc', 'size', 'commit', 'recent', 'activity'] as const;
export type TableKey = (typeof TABLE_KEYS)[number];
export type Direction = 'asc' | 'desc';
export interface TableSort {
  key: TableKey;
  dir: Direction;
}

export const defaultTableSort: TableSort = { key: 'activity', dir: 'desc' };

const tableKey: Record<Exclude<TableKey, 'name'>, (p: ProjectRecord) => number> = {
  status: (p) => statusOrder(p.status),
  loc: (p) => num(p.loc),
  size: (p) => num(p.sizeMB),
  commit: (p) => num(p.git?.commitCount),
  recent: (p) => num(p.git?.commitsLast30),
  activity: activityTime,
};

/** Rows' order: the column's value, then the name; descending is the exact reverse. */
export function tableOrder(projects: readonly ProjectRecord[], sort: TableSort): ProjectRecord[] {
  const value = sort.key === 'name' ? null : tableKey[sort.key];
  const sign = sort.dir === 'asc' ? 1 : -1;
  return sortByKey(
    projects,
    (p) => ({ value: value ? value(p) : 0, name: nameOf(p) }),
    (a, b) => sign * (a.value - b.value || collator.compare(a.name, b.name)),
  );
}

/** A click on a column header: the same column flips, another starts ascending for names only. */
export function nextTableSort(current: TableSort, key: TableKey): TableSort {
  if (current.key === key) return { key, dir: current.dir === 'asc' ? 'desc' : 'asc' };
  return { key, dir: key === 'name' ? 'asc' : 'desc' };
}

/** Distinct categories of the document in code-unit order. */
export function categoryKeys(projects: readonly ProjectRecord[]): string[] {
  const keys = new Set<string>();
  for (const p of projects) if (typeof p.category === 'string') keys.add(p.category);
  return [...keys].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}
