import { LayoutGrid, Rows3, Search } from 'lucide-react';
import type { ReactNode } from 'react';
import { TextInput } from '../../components/ui/TextInput';
import { cn } from '../../lib/cn';
import { fill } from '../../lib/strings';
import { categoryLabel } from './display';
import { QUICK_KEYS, SORT_KEYS, STATUS_KEYS, type FilterState, type GridSort, type QuickFilter } from './filters';
import { FilterSelect } from './FilterSelect';
import { statusLabels, projectsText as t } from './text';

export type ViewMode = 'list' | 'grid';

const quickLabels: Record<QuickFilter, string> = {
  push: t.quickPush,
  dirty: t.quickDirty,
  'no-tests': t.quickNoTests,
  stale: t.quickStale,
  live: t.quickLive,
  prod: t.quickProd,
  play: t.quickPlay,
};

const sortLabels: Record<GridSort, string> = {
  attention: t.sortAttention,
  activity: t.sortActivity,
  commits: t.sortCommits,
  loc: t.sortLoc,
  name: t.sortByName,
  dirty: t.sortDirty,
};

export interface ToolbarProps {
  state: FilterState;
  categories: string[];
  view: ViewMode;
  onChange: (change: Partial<FilterState>) => void;
  onView: (view: ViewMode) => void;
}

export function Toolbar({ state, categories, view, onChange, onView }: ToolbarProps) {
  return (
    <div className="sticky top-0 z-20 flex flex-wrap items-center gap-2 rounded-card border border-subtle bg-surface/80 p-3 shadow-card backdrop-blur">
      <TextInput
        type="search"
        aria-label={t.searchPlaceholder}
        placeholder={t.searchPlaceholder}
        value={state.query}
        onChange={(e) => onChange({ query: e.target.value })}
        leftIcon={<Search size={16} aria-hidden="true" />}
        className="min-w-[200px] flex-1 [&>div]:h-9"
      />
      <FilterSelect
        name={t.statusName}
        value={state.status}
        active={state.status !== 'all'}
        onChange={(status) => onChange({ status })}
        options={[{ value: 'all', label: t.statusAll }, ...STATUS_KEYS.map((k) => ({ value: k, label: statusLabels[k] }))]}
      />
      <FilterSelect
        name={t.stackName}
        value={state.cat}
        active={state.cat !== 'all'}
        onChange={(cat) => onChange({ cat })}
        options={[
          { value: 'all', label: t.stackAll },
          ...categories.map((k) => ({ value: k, label: categoryLabel(k) })),
        ]}
      />
      <FilterSelect
        name={t.quickName}
        value={state.quick ?? ''}
        active={state.quick !== null}
        onChange={(value) => onChange({ quick: (value || null) as QuickFilter | null })}
        options={[{ value: '', label: t.quickNone }, ...QUICK_KEYS.map((k) => ({ value: k, label: quickLabels[k] }))]}
      />
      {view === 'grid' ? (
        <FilterSelect
          name={t.sortName}
          value={state.sort}
          onChange={(sort) => onChange({ sort: sort as GridSort })}
          options={SORT_KEYS.map((k) => ({ value: k, label: fill(t.sortOption, { label: sortLabels[k] }) }))}
        />
      ) : (
        <span className="hidden text-body-xs text-faint xl:inline">{t.headerHint}</span>
      )}
      <div className="ml-auto flex shrink-0 items-center gap-1 rounded-btn bg-surface-2 p-1">
        <ViewButton label={t.viewList} selected={view === 'list'} onClick={() => onView('list')}>
          <Rows3 size={16} aria-hidden="true" />
        </ViewButton>
        <ViewButton label={t.viewGrid} selected={view === 'grid'} onClick={() => onView('grid')}>
          <LayoutGrid size={16} aria-hidden="true" />
        </ViewButton>
      </div>
    </div>
  );
}

function ViewButton({
  label,
  selected,
  onClick,
  children,
}: {
  label: string;
  selected: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      aria-pressed={selected}
      onClick={onClick}
      className={cn(
        'inline-flex size-7 items-center justify-center rounded-[8px] transition',
        selected ? 'bg-surface text-primary shadow-control' : 'text-muted hover:text-primary',
      )}
    >
      {children}
    </button>
  );
}
