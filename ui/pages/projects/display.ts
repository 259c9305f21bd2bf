import type { ProjectRecord } from '../../lib/host';
import { fill } from '../../lib/strings';
import { category } from '../../lib/vocab';
import { projectsText as t } from './text';

/** The project's daily commit counts, an empty list when the document has none. */
export function activityOf(p: ProjectRecord): number[] {
  return Array.isArray(p.git?.activity) ? p.git.activity : [];
}

/** "{sizeMB} MB" with the number as the document writes it, "—" without one. */
export function sizeText(p: ProjectRecord): string {
  return typeof p.sizeMB === 'number' ? fill(t.sizeMb, { sizeMB: p.sizeMB }) : '—';
}

/** A category's label, or the key itself when the category table does not know it. */
export function categoryLabel(key: string): string {
  const info = category(key);
  return info === category('other') && key !== 'other' ? key : info.label;
}
