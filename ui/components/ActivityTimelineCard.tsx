import { Ban, ChevronDown, CircleDot, History } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { cn } from '../lib/cn';
import { formatDate, relativeDay } from '../lib/format';
import { listActivity, type ActivityEntry } from '../lib/host';
import { scrollParent } from '../lib/scrollParent';
import { fill, vocabText as t } from '../lib/strings';
import { activityKind } from '../lib/vocab';
import { Badge } from './ui/Badge';
import { Card } from './ui/Card';
import { Spinner } from './ui/Spinner';

export interface ActivityTimelineCardProps {
  project?: string | null;
  limit?: number;
  title?: string;
  items?: ActivityEntry[] | null;
  hideProject?: boolean;
}

const LONG_SUMMARY = 160;

export function isLongSummary(summary: string): boolean {
  return summary.length > LONG_SUMMARY || (summary.match(/\n/g)?.length ?? 0) >= 2;
}

/** The summary worth showing: trimmed, not empty, and not the title again. */
export function visibleSummary(entry: ActivityEntry): string | null {
  const summary = (entry.summary ?? '').trim();
  if (summary === '' || summary === (entry.title ?? '').trim()) return null;
  return summary;
}

function useFetchedEntries(enabled: boolean, project: string | null, limit: number) {
  const [state, setState] = useState<{ key: string; items: ActivityEntry[] } | null>(null);
  const key = `${project ?? ''}\u0000${limit}`;
  useEffect(() => {
    if (!enabled) return;
    let current = true;
    void listActivity({ project, limit }).then((items) => {
      if (current) setState({ key, items });
    });
    return () => {
      current = false;
    };
  }, [enabled, project, limit, key]);
  // A list fetched for other options counts as still loading.
  return state?.key === key ? state.items : null;
}

const FIRST_ROWS = 60;
const MORE_ROWS = 200;

/**
 * How many rows of a long list to draw: a first screenful, then more whenever the end of the
 * drawn rows comes near the visible area. Without a visibility observer, every row at once.
 */
function useGrowingRows(total: number) {
  const [rows, setRows] = useState(() => (typeof IntersectionObserver === 'undefined' ? Infinity : FIRST_ROWS));
  const end = useRef<HTMLDivElement>(null);
  const more = rows < total;
  useEffect(() => {
    const el = end.current;
    if (!more || !el) return;
    const observer = new IntersectionObserver(
      (records) => {
        if (records.some((r) => r.isIntersecting)) setRows((n) => n + MORE_ROWS);
      },
      { root: scrollParent(el), rootMargin: '1500px' },
    );
    observer.observe(el);
    return () => observer.disconnect();
  }, [more, rows]);
  return { rows, end, more };
}

export function ActivityTimelineCard({
  project = null,
  limit = 50,
  title = t.tlTitle,
  items,
  hideProject = false,
}: ActivityTimelineCardProps) {
  const fetched = useFetchedEntries(items === undefined, project, limit);
  const list = items === undefined ? fetched : items;
  const [open, setOpen] = useState<Record<number, boolean>>({});
  const { rows, end, more } = useGrowingRows(list?.length ?? 0);
  const showProject = !project && !hideProject;

  return (
    <Card padded>
      <div className="mb-4 flex items-center justify-between gap-3">
        <h3 className="flex items-center gap-2 text-body-xl font-bold text-primary">
          <History aria-hidden="true" size={20} className="text-brand" />
          {title}
        </h3>
        {list && list.length > 0 && <span className="text-body-sm text-muted">{fill(t.tlCount, { n: list.length })}</span>}
      </div>
      {list === null ? (
        <div className="flex items-center gap-2 py-6 text-body-sm text-muted">
          <Spinner /> {t.tlLoading}
        </div>
      ) : list.length === 0 ? (
        <div className="flex flex-col items-center gap-2 rounded-control border border-dashed border-strong px-4 py-8 text-center">
          <History aria-hidden="true" size={24} className="text-faint" />
          <p className="text-body-sm font-semibold text-primary">{t.tlEmpty}</p>
          <p className="text-body-xs text-muted">{t.tlEmptyHint}</p>
        </div>
      ) : (
        <ol className="relative space-y-4 before:absolute before:top-2 before:bottom-2 before:left-4 before:w-px before:bg-subtle">
          {list.slice(0, rows).map((entry, i) => (
            <TimelineEntry
              key={i}
              entry={entry}
              showProject={showProject}
              open={!!open[i]}
              onToggle={() => setOpen((o) => ({ ...o, [i]: !o[i] }))}
            />
          ))}
        </ol>
      )}
      {more && <div ref={end} aria-hidden="true" className="h-px" />}
    </Card>
  );
}

function TimelineEntry({
  entry,
  showProject,
  open,
  onToggle,
}: {
  entry: ActivityEntry;
  showProject: boolean;
  open: boolean;
  onToggle: () => void;
}) {
  const kind = activityKind(entry.kind);
  const Icon = kind.icon;
  const summary = visibleSummary(entry);
  const long = summary !== null && isLongSummary(summary);

  const body = (
    <>
      <div className="flex min-w-0 flex-wrap items-center gap-2">
        <span className="min-w-0 truncate font-semibold text-primary">{entry.title}</span>
        <Badge tone={kind.tone} size="sm">
          {kind.label}
        </Badge>
        {entry.status === 'wip' && (
          <Badge tone="info" size="sm">
            <CircleDot aria-hidden="true" size={12} />
            {t.tlWip}
          </Badge>
        )}
        {entry.status === 'blocked' && (
          <Badge tone="danger" size="sm">
            <Ban aria-hidden="true" size={12} />
            {t.tlBlocked}
          </Badge>
        )}
        {long && (
          <ChevronDown aria-hidden="true" size={16} className={cn('ml-auto text-faint transition', open && 'rotate-180')} />
        )}
      </div>
      {summary !== null && (
        <p className={cn('mt-1 text-body-sm whitespace-pre-line text-secondary', long && !open && 'line-clamp-2')}>
          {summary}
        </p>
      )}
      <p className="mt-1 text-body-xs text-faint">
        {showProject && entry.project && <>{entry.project} · </>}
        <span title={formatDate(entry.ts, 'dmy')}>{relativeDay(entry.ts)}</span>
      </p>
    </>
  );

  return (
    <li className="relative flex gap-3">
      <span
        title={kind.label}
        className={cn('relative z-10 flex size-8 shrink-0 items-center justify-center rounded-full', kind.dot)}
      >
        <Icon aria-hidden="true" size={16} />
      </span>
      {long ? (
        <button type="button" aria-expanded={open} onClick={onToggle} className="min-w-0 flex-1 text-left">
          {body}
        </button>
      ) : (
        <div className="min-w-0 flex-1">{body}</div>
      )}
    </li>
  );
}
