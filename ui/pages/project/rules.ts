// The project page's rules: which project, the language bar, the clean check and row tones.
import { quietColor } from '../../lib/format';
import type { ProjectRecord, ProjectsDocument } from '../../lib/host';
import type { Tone } from '../../lib/vocab';

/** The first project whose name equals the address's (already decoded) name exactly. */
export function findProject(data: ProjectsDocument, name: string | undefined): ProjectRecord | null {
  if (name === undefined || !Array.isArray(data.projects)) return null;
  return data.projects.find((p) => p?.name === name) ?? null;
}

export const LANGUAGE_COLOURS = ['var(--brand)', '#8b5cf6', '#10b981', '#f59e0b', '#3b82f6', '#ec4899'] as const;

export interface LanguageSegment {
  lang: string;
  files: number;
  loc: number;
  /** Share of the bar, 0 to 1. */
  share: number;
  colour: string;
}

const count = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : 0);

/** One segment per language in the document's order, sized by lines of code. */
export function languageSegments(languages: ProjectRecord['languages']): LanguageSegment[] {
  const list = Array.isArray(languages) ? languages : [];
  const total = list.reduce((sum, l) => sum + count(l?.loc), 0) || 1;
  return list.map((l, i) => ({
    lang: String(l?.lang ?? ''),
    files: count(l?.files),
    loc: count(l?.loc),
    share: count(l?.loc) / total,
    colour: LANGUAGE_COLOURS[i % LANGUAGE_COLOURS.length],
  }));
}

/** Clean only with git and all three counts exactly 0; a missing count is never clean. */
export function isClean(project: ProjectRecord): boolean {
  const git = project.git;
  return project.hasGit !== false && git?.dirty === 0 && git?.ahead === 0 && git?.behind === 0;
}

const quietTones: Record<string, Tone> = {
  'text-green': 'success',
  'text-amber-600': 'warning',
  'text-red': 'danger',
};

/** Badge tone of a quiet spell, following the quietness colours. */
export function quietTone(days: number | null | undefined): Tone {
  return quietTones[quietColor(days)] ?? 'neutral';
}

/** The address when it is an http or https address, else null. */
export function webUrl(text: unknown): string | null {
  if (typeof text !== 'string') return null;
  try {
    const url = new URL(text.trim());
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}
