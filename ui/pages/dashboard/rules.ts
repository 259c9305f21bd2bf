// Which projects the dashboard's map and lists show, and in which order.
import type { ProjectRecord } from '../../lib/host';
import { category } from '../../lib/vocab';
import { STATUS_KEYS, activityTime, sortByKey } from '../projects/filters';

export interface StatusMapRow {
  category: string;
  known: boolean;
  total: number;
  /** Projects per status column, in the column order. */
  cells: number[];
}

const isKnownCategory = (key: string) => key === 'other' || category(key) !== category('other');

/**
 * One row per category: most projects first, a category the page does not know counts as 0 and
 * goes last; ties keep the order in which the categories first occur.
 */
export function statusMapRows(projects: readonly ProjectRecord[]): StatusMapRow[] {
  const rows = new Map<string, StatusMapRow>();
  for (const p of projects) {
    const key = typeof p.category === 'string' && p.category !== '' ? p.category : 'other';
    let row = rows.get(key);
    if (!row) {
      row = { category: key, known: isKnownCategory(key), total: 0, cells: STATUS_KEYS.map(() => 0) };
      rows.set(key, row);
    }
    row.total += 1;
    const column = (STATUS_KEYS as readonly string[]).indexOf(p.status ?? '');
    if (column >= 0) row.cells[column] += 1;
  }
  const weight = (row: StatusMapRow) => (row.known ? row.total : 0);
  return [...rows.values()].sort((a, b) => weight(b) - weight(a));
}

const descending = (a: number, b: number) => b - a;

/** Projects with attention codes, the most codes first; ties keep the document's order. */
export function attentionProjects(projects: readonly ProjectRecord[]): ProjectRecord[] {
  const count = (p: ProjectRecord) => (Array.isArray(p.attention) ? p.attention.length : 0);
  return sortByKey(projects.filter((p) => count(p) > 0), count, descending);
}

/** The most recently active projects; those without a last-activity time are left out. */
export function recentProjects(projects: readonly ProjectRecord[], limit = 5): ProjectRecord[] {
  const list = projects.filter((p) => typeof p.git?.lastActivity === 'string' && p.git.lastActivity !== '');
  return sortByKey(list, activityTime, descending).slice(0, limit);
}

/** Projects close to release, latest activity first. */
export function releaseProjects(projects: readonly ProjectRecord[], limit = 5): ProjectRecord[] {
  const list = projects.filter((p) => p.status === 'relizga-yaqin');
  return sortByKey(list, activityTime, descending).slice(0, limit);
}
