import { History } from 'lucide-react';
import { useMemo, useState } from 'react';
import { ActivityTimelineCard } from '../../components/ActivityTimelineCard';
import { isDesktop } from '../../lib/host';
import { fill } from '../../lib/strings';
import { ALL, filterActive, filterEntries, keepProject, noFilter, type FeedFilter } from './feed';
import { FeedFilters } from './FeedFilters';
import { RefreshButton } from './RefreshButton';
import { feedText as t } from './text';
import { useJournal } from './useJournal';

/** The whole journal as one live timeline, searchable and filtered by kind and project. */
export function ActivityPage() {
  const [filter, setFilter] = useState<FeedFilter>(noFilter);
  const { entries, loading, load } = useJournal((list) =>
    setFilter((f) => {
      const project = keepProject(f.project, list);
      return project === f.project ? f : { ...f, project };
    }),
  );
  const shown = useMemo(() => (entries ? filterEntries(entries, filter) : []), [entries, filter]);
  const selectedProject = filter.project !== ALL ? filter.project : null;

  return (
    <div className="space-y-4">
      <div className="flex items-center justify-between gap-3">
        <p className="flex min-w-0 items-center gap-2 text-body-sm text-secondary">
          <History size={18} aria-hidden="true" className="shrink-0 text-brand" />
          {t.intro}
        </p>
        <RefreshButton loading={loading} onClick={load} />
      </div>
      <FeedFilters entries={entries} filter={filter} onChange={setFilter} />
      {!isDesktop() && (
        <p className="rounded-control border border-dashed border-strong px-4 py-3 text-body-sm text-muted">
          {t.browserNotice}
        </p>
      )}
      {entries && (
        <p className="text-body-xs text-muted">
          {filterActive(filter)
            ? fill(t.countFiltered, { filtered: shown.length, total: entries.length })
            : fill(t.count, { total: entries.length })}
        </p>
      )}
      <ActivityTimelineCard
        items={entries ? shown : null}
        hideProject={selectedProject !== null}
        title={selectedProject !== null ? fill(t.titleProject, { project: selectedProject }) : t.titleAll}
      />
    </div>
  );
}
