import { X } from 'lucide-react';
import { Badge } from '../../components/ui/Badge';
import { fill } from '../../lib/strings';
import { projectsText as t } from './text';

export function CountLine({
  shown,
  total,
  activeFilters,
  dirtyRepos,
  onClear,
}: {
  shown: number;
  total: number;
  activeFilters: number;
  dirtyRepos: number;
  onClear: () => void;
}) {
  return (
    <div className="flex flex-wrap items-center gap-2 px-1 text-body-sm text-muted">
      <span role="status">
        <b className="text-primary tabular-nums">{shown}</b> {fill(t.countTotal, { total })}
      </span>
      {activeFilters > 0 && (
        <>
          <span aria-hidden="true">·</span>
          <button
            type="button"
            onClick={onClear}
            className="inline-flex items-center gap-1 rounded-pill border border-subtle bg-surface px-2.5 py-0.5 text-body-xs font-semibold text-secondary transition hover:bg-surface-2"
          >
            <X size={12} aria-hidden="true" />
            {fill(t.clearCount, { count: activeFilters })}
          </button>
        </>
      )}
      {dirtyRepos > 0 && (
        <>
          <span aria-hidden="true">·</span>
          <Badge tone="warning">{fill(t.dirtyRepos, { dirtyRepos })}</Badge>
        </>
      )}
    </div>
  );
}

export function EmptyResult({ activeFilters, onClear }: { activeFilters: number; onClear: () => void }) {
  return (
    <div className="flex flex-col items-center gap-2 rounded-card border border-dashed border-strong px-6 py-12 text-center text-body-sm text-muted">
      <p>{t.empty}</p>
      {activeFilters > 0 && (
        <button type="button" onClick={onClear} className="font-semibold text-brand hover:underline">
          {t.clear}
        </button>
      )}
    </div>
  );
}
