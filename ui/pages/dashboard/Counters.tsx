import {
  Boxes,
  CloudUpload,
  CodeXml,
  Earth,
  FilePenLine,
  FlaskConical,
  FolderGit2,
  GitCommitHorizontal,
  Moon,
  Rocket,
  ShieldAlert,
  Zap,
  type LucideIcon,
} from 'lucide-react';
import { useNavigate } from 'react-router';
import { StatCard } from '../../components/ui/StatCard';
import { compactNumber } from '../../lib/format';
import type { ProjectsDocument } from '../../lib/host';
import { projectsHref, type FilterState } from '../projects/filters';
import { dashboardText as t } from './text';

interface Counter {
  label: string;
  icon: LucideIcon;
  color: string;
  key: string;
  compact?: boolean;
  /** The projects list's filter it opens; absent for a counter that opens nothing. */
  opens?: Partial<FilterState>;
}

const firstRow: Counter[] = [
  { label: t.total, icon: FolderGit2, color: 'text-secondary', key: 'total', opens: {} },
  { label: t.active, icon: Zap, color: 'text-green', key: 'active', opens: { status: 'faol' } },
  { label: t.releaseSoon, icon: Rocket, color: 'text-blue', key: 'releaseSoon', opens: { status: 'relizga-yaqin' } },
  { label: t.sleeping, icon: Moon, color: 'text-amber-600', key: 'sleeping', opens: { status: 'uxlayotgan' } },
  { label: t.pushPending, icon: CloudUpload, color: 'text-info', key: 'pushPending', opens: { quick: 'push' } },
  { label: t.noTests, icon: FlaskConical, color: 'text-danger', key: 'noTests', opens: { quick: 'no-tests' } },
  { label: t.needsAttention, icon: ShieldAlert, color: 'text-amber-600', key: 'needsAttention', opens: { sort: 'attention' } },
];

const secondRow: Counter[] = [
  { label: t.totalCommits, icon: GitCommitHorizontal, color: 'text-secondary', key: 'totalCommits', compact: true, opens: { sort: 'commits' } },
  { label: t.totalLoc, icon: CodeXml, color: 'text-purple', key: 'totalLoc', compact: true, opens: { sort: 'loc' } },
  { label: t.live, icon: Earth, color: 'text-green', key: 'liveCount', opens: { quick: 'live' } },
  { label: t.dirty, icon: FilePenLine, color: 'text-amber-600', key: 'dirtyRepos', opens: { quick: 'dirty' } },
  { label: t.docker, icon: Boxes, color: 'text-blue', key: 'dockerCount' },
  { label: t.quiet, icon: Moon, color: 'text-secondary', key: 'avgDaysSinceActivity' },
];

/** Opens the list with exactly the counter's own key in the address. */
function counterHref(opens: Partial<FilterState>): string {
  if ('sort' in opens) return `/loyihalar?sort=${encodeURIComponent(String(opens.sort))}`;
  return projectsHref(opens);
}

function counterValue(summary: Record<string, unknown>, counter: Counter): string {
  const value = summary[counter.key];
  if (typeof value !== 'number' || !Number.isFinite(value)) return '—';
  return counter.compact ? compactNumber(value) : String(value);
}

export function Counters({ data }: { data: ProjectsDocument }) {
  const navigate = useNavigate();
  const summary = (data.summary ?? {}) as Record<string, unknown>;
  const render = (c: Counter) => {
    const Icon = c.icon;
    const opens = c.opens;
    return (
      <StatCard
        key={c.key}
        compact
        label={c.label}
        value={
          <span className="flex items-center gap-2 tabular-nums">
            <Icon size={18} aria-hidden="true" className={c.color} />
            {counterValue(summary, c)}
          </span>
        }
        onClick={opens ? () => navigate(counterHref(opens)) : undefined}
      />
    );
  };
  return (
    <>
      <div className="grid grid-cols-2 gap-3 sm:grid-cols-3 lg:grid-cols-4 xl:grid-cols-7">{firstRow.map(render)}</div>
      <div className="grid grid-cols-2 gap-3 sm:grid-cols-3 lg:grid-cols-4 xl:grid-cols-6">{secondRow.map(render)}</div>
    </>
  );
}
