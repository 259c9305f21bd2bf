// Filtering and grouping rules of the activity feed.
import type { ActivityEntry } from '../../lib/host';
import { kindLabels } from './text';

export const ALL = 'all';
export const GENERAL_PROJECT = 'umumiy';
export const FEED_LIMIT = 5000;

export interface FeedFilter {
  query: string;
  kind: string;
  project: string;
}

export const noFilter: FeedFilter = { query: '', kind: ALL, project: ALL };

/** The entry's kind, "task" when it has none. */
export function kindKey(entry: ActivityEntry): string {
  return entry.kind ? entry.kind : 'task';
}

/** The entry's project, "umumiy" when it has none. */
export function projectKey(entry: ActivityEntry): string {
  return entry.project ? entry.project : GENERAL_PROJECT;
}

export function filterActive(filter: FeedFilter): boolean {
  return filter.query.trim() !== '' || filter.kind !== ALL || filter.project !== ALL;
}

/** Entries that pass the kind, project and text filters, in the loaded order. */
export function filterEntries(entries: readonly ActivityEntry[], filter: FeedFilter): ActivityEntry[] {
  const query = filter.query.trim().toLowerCase();
  return entries.filter((entry) => {
    if (filter.kind !== ALL && kindKey(entry) !== filter.kind) return false;
    if (filter.project !== ALL && projectKey(entry) !== filter.project) return false;
    if (query === '') return true;
    const text = `${entry.project ?? ''}\n${entry.title ?? ''}\n${entry.summary ?? ''}`.toLowerCase();
    return text.includes(query);
  });
}

function countBy(entries: readonly ActivityEntry[], key: (entry: ActivityEntry) => string): Map<string, number> {
  const counts = new Map<string, number>();
  for (const entry of entries) {
    const k = key(entry);
    counts.set(k, (counts.get(k) ?? 0) + 1);
  }
  return counts;
}

export interface KeyCount {
  key: string;
  count: number;
}

const byLocale = (a: string, b: string) => a.localeCompare(b);

/** Project keys present in the entries: most entries first, ties by key. */
export function projectOptions(entries: readonly ActivityEntry[]): KeyCount[] {
  return [...countBy(entries, projectKey)]
    .map(([key, count]) => ({ key, count }))
    .sort((a, b) => b.count - a.count || byLocale(a.key, b.key));
}

const KIND_ORDER: readonly string[] = Object.keys(kindLabels);

/** Kind keys present in the entries with their counts: the known kinds first, then the rest by key. */
export function kindChips(entries: readonly ActivityEntry[]): KeyCount[] {
  const counts = countBy(entries, kindKey);
  const known = KIND_ORDER.filter((k) => counts.has(k));
  const others = [...counts.keys()].filter((k) => !KIND_ORDER.includes(k)).sort(byLocale);
  return [...known, ...others].map((key) => ({ key, count: counts.get(key)! }));
}

export function kindLabel(key: string): string {
  return Object.hasOwn(kindLabels, key) ? kindLabels[key as keyof typeof kindLabels] : key;
}

/** The project filter after a (re)load: a project that is gone returns to "all". */
export function keepProject(project: string, entries: readonly ActivityEntry[]): string {
  if (project === ALL) return ALL;
  return entries.some((entry) => projectKey(entry) === project) ? project : ALL;
}
