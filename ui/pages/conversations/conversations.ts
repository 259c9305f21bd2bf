// Conversations built from the projects document and the journal: grouping, ordering, search,
// selection, and the rules of a message's summary and highlighting.
import type { ActivityEntry, ProjectRecord } from '../../lib/host';
import { statusOrder } from '../../lib/vocab';
import { chatKinds, otherKind } from './text';

export const GENERAL = 'umumiy';

export interface Conversation {
  name: string;
  /** Newest first. */
  entries: ActivityEntry[];
  count: number;
  lastMs: number;
  status: string | null;
  statusLabel: string | null;
  /** Entries that match the search, or `count` without one. */
  matchCount: number;
}

export type SortKey = 'recent' | 'name' | 'count' | 'status';

/** An entry's time in milliseconds; 0 when it has none or it does not parse. */
export function entryTime(entry: ActivityEntry): number {
  if (!entry.ts) return 0;
  const ms = Date.parse(entry.ts);
  return Number.isNaN(ms) ? 0 : ms;
}

/** The conversation an entry belongs to: its trimmed project, "umumiy" when blank. */
export function groupKey(entry: ActivityEntry): string {
  const name = (entry.project ?? '').trim();
  return name === '' ? GENERAL : name;
}

/** Every document project (in document order), then every other group in order of first entry. */
export function buildConversations(
  projects: readonly Pick<ProjectRecord, 'name' | 'status' | 'statusLabel'>[],
  entries: readonly ActivityEntry[],
): Conversation[] {
  const groups = new Map<string, ActivityEntry[]>();
  for (const entry of entries) {
    const key = groupKey(entry);
    const list = groups.get(key);
    if (list) list.push(entry);
    else groups.set(key, [entry]);
  }
  const known = new Map<string, Pick<ProjectRecord, 'status' | 'statusLabel'>>();
  for (const project of projects) if (!known.has(project.name)) known.set(project.name, project);
  const names = [...known.keys(), ...[...groups.keys()].filter((key) => !known.has(key))];

  return names.map((name) => {
    // Equal times: the later line (the host lists ties in journal order) counts as the newer.
    const timed = (groups.get(name) ?? []).map((entry, at) => ({ entry, ms: entryTime(entry), at }));
    timed.sort((a, b) => b.ms - a.ms || b.at - a.at);
    const project = known.get(name);
    return {
      name,
      entries: timed.map((t) => t.entry),
      count: timed.length,
      lastMs: timed.length > 0 ? timed[0].ms : 0,
      status: project?.status ?? null,
      statusLabel: project?.statusLabel ?? null,
      matchCount: timed.length,
    };
  });
}

const byName = (a: Conversation, b: Conversation) => a.name.localeCompare(b.name);

const comparators: Record<SortKey, (a: Conversation, b: Conversation) => number> = {
  recent: (a, b) => b.lastMs - a.lastMs || byName(a, b),
  name: byName,
  count: (a, b) => b.count - a.count || byName(a, b),
  status: (a, b) => statusOrder(a.status) - statusOrder(b.status) || byName(a, b),
};

export function sortKey(value: unknown): SortKey {
  return typeof value === 'string' && Object.hasOwn(comparators, value) ? (value as SortKey) : 'recent';
}

/** Ordered by the chosen key; the general conversation on top when shown, gone when hidden. */
export function orderConversations(list: readonly Conversation[], sort: unknown, showGeneral: boolean): Conversation[] {
  const sorted = [...list].sort(comparators[sortKey(sort)]);
  const others = sorted.filter((c) => c.name !== GENERAL);
  if (!showGeneral) return others;
  const general = sorted.find((c) => c.name === GENERAL);
  return general ? [general, ...others] : others;
}

export function normaliseQuery(search: string): string {
  return search.trim().toLowerCase();
}

export function entryMatches(entry: ActivityEntry, query: string): boolean {
  return `${entry.title ?? ''}\n${entry.summary ?? ''}`.toLowerCase().includes(query);
}

/** The listed conversations for a search: with matches, or whose name holds the query. */
export function searchConversations(list: readonly Conversation[], query: string): Conversation[] {
  if (query === '') return list.map((c) => (c.matchCount === c.count ? c : { ...c, matchCount: c.count }));
  const listed: Conversation[] = [];
  for (const c of list) {
    const matchCount = c.entries.reduce((n, entry) => n + (entryMatches(entry, query) ? 1 : 0), 0);
    if (matchCount > 0 || c.name.toLowerCase().includes(query)) listed.push({ ...c, matchCount });
  }
  return listed;
}

/** After a rebuild: keep a selection that still exists, else the first listed one, else none. */
export function nextSelection(
  selected: string | null,
  conversations: readonly Conversation[],
  listed: readonly Conversation[],
): string | null {
  if (selected !== null && conversations.some((c) => c.name === selected)) return selected;
  return listed[0]?.name ?? null;
}

const LONG_SUMMARY = 160;

export interface SummaryView {
  text: string;
  /** A long summary that does not match the search: shown folded with a toggle. */
  toggle: boolean;
}

/** How a message shows its summary, or null when there is nothing worth showing. */
export function summaryView(entry: ActivityEntry, query: string): SummaryView | null {
  const text = (entry.summary ?? '').trim();
  if (text === '' || text === (entry.title ?? '').trim()) return null;
  const long = text.length > LONG_SUMMARY || (text.match(/\n/g)?.length ?? 0) >= 2;
  const matches = query !== '' && text.toLowerCase().includes(query);
  return { text, toggle: long && !matches };
}

export interface TextPart {
  text: string;
  mark: boolean;
}

const PATTERN_CHARS = /[.*+?^${}()|[\]\\]/g;

/** Splits a text at every case-insensitive, literal occurrence of the query. */
export function highlightParts(text: string, query: string): TextPart[] {
  if (query === '') return [{ text, mark: false }];
  const pattern = new RegExp(query.replace(PATTERN_CHARS, '\\$&'), 'giu');
  const parts: TextPart[] = [];
  let at = 0;
  for (const hit of text.matchAll(pattern)) {
    if (hit.index > at) parts.push({ text: text.slice(at, hit.index), mark: false });
    parts.push({ text: hit[0], mark: true });
    at = hit.index + hit[0].length;
  }
  if (at < text.length) parts.push({ text: text.slice(at), mark: false });
  return parts;
}

export function chatKind(kind: string | null | undefined) {
  return kind != null && Object.hasOwn(chatKinds, kind) ? chatKinds[kind as keyof typeof chatKinds] : otherKind;
}
