import { Search, X } from 'lucide-react';
import { Button } from '../../components/ui/Button';
import { Card } from '../../components/ui/Card';
import { FilterChip } from '../../components/ui/FilterChip';
import { TextInput } from '../../components/ui/TextInput';
import type { ActivityEntry } from '../../lib/host';
import { fill } from '../../lib/strings';
import { ALL, filterActive, kindChips, kindLabel, noFilter, projectOptions, type FeedFilter } from './feed';
import { feedText as t } from './text';

export interface FeedFiltersProps {
  entries: ActivityEntry[] | null;
  filter: FeedFilter;
  onChange: (filter: FeedFilter) => void;
}

/** Search, project select, the reset button and the kind chips with counts over all entries. */
export function FeedFilters({ entries, filter, onChange }: FeedFiltersProps) {
  const all = entries ?? [];
  const set = (change: Partial<FeedFilter>) => onChange({ ...filter, ...change });

  return (
    <Card padding="md" className="space-y-4">
      <div className="flex flex-col gap-3 md:flex-row md:items-center">
        <TextInput
          className="min-w-0 flex-1"
          type="search"
          aria-label={t.searchPlaceholder}
          placeholder={t.searchPlaceholder}
          value={filter.query}
          onChange={(event) => set({ query: event.target.value })}
          leftIcon={<Search size={18} aria-hidden="true" />}
          rightSlot={
            filter.query !== '' && (
              <button
                type="button"
                aria-label={t.clearSearch}
                title={t.clearSearch}
                onClick={() => set({ query: '' })}
                className="rounded-full p-1 hover:bg-surface-2 hover:text-primary"
              >
                <X size={16} aria-hidden="true" />
              </button>
            )
          }
        />
        <select
          title={t.projectFilterTip}
          aria-label={t.projectFilterTip}
          value={filter.project}
          onChange={(event) => set({ project: event.target.value })}
          className="h-11 rounded-control border border-strong bg-surface px-3 text-body-sm text-primary outline-none focus:border-brand focus:ring-2 focus:ring-brand/30 md:w-64"
        >
          <option value={ALL}>{t.allProjects}</option>
          {projectOptions(all).map(({ key }) => (
            <option key={key} value={key}>
              {key}
            </option>
          ))}
        </select>
        {filterActive(filter) && (
          <Button variant="ghost" size="sm" onClick={() => onChange(noFilter)} leftIcon={<X size={16} aria-hidden="true" />}>
            {t.clearFilters}
          </Button>
        )}
      </div>
      <div className="flex flex-wrap gap-2">
        <FilterChip active={filter.kind === ALL} onClick={() => set({ kind: ALL })}>
          {t.chipAll}
          {entries && fill(t.chipAllCount, { total: entries.length })}
        </FilterChip>
        {kindChips(all).map(({ key, count }) => (
          <FilterChip key={key} active={filter.kind === key} onClick={() => set({ kind: key })}>
            {fill(t.chip, { label: kindLabel(key), count })}
          </FilterChip>
        ))}
      </div>
    </Card>
  );
}
