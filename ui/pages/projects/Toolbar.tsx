import { LayoutGrid, Rows3, Search } from 'lucide-react';
import { memo, useMemo, type ReactNode } from 'react';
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

// Fixed parts are made once; with a steady `onChange` only the search field draws again as one types.
const searchIcon = <Search size={16} aria-hidden="true" />;
const listIcon = <Rows3 size={16} aria-hidden="true" />;
const gridIcon = <LayoutGrid size={16} aria-hidden="true" />;
const statusOptions = [{ value: 'all', label: t.statusAll }, ...STATUS_KEYS.map((k) => ({ value: k, label: statusLabels[k] }))];
const quickOptions = [{ value: '', label: t.quickNone }, ...QUICK_KEYS.map((k) => ({ value: k, label: quickLabels[k] }))];
const sortOptions = SORT_KEYS.map((k) => ({ value: k, label: fill(t.sortOption, { label: sortLabels[k] }) }));

export function Toolbar({ state, categories, view, onChange, onView }: ToolbarProps) {
  return (
    <div className="sticky top-0 z-20 flex flex-wrap items-center gap-2 rounded-card border border-subtle bg-surface/80 p-3 shadow-card backdrop-blur">
      <TextInput
        type="search"
        aria-label={t.searchPlaceholder}
        placeholder={t.searchPlaceholder}
        value={state.query}
        onChange={(e) => onChange({ query: e.target.value })}
        leftIcon={searchIcon}
        className="min-w-[200px] flex-1 [&>div]:h-9"
      />
      <Controls
        status={state.status}
        cat={state.cat}
        quick={state.quick}
        sort={state.sort}
        categories={categories}
        view={view}
        onChange={onChange}
        onView={onView}
      />
    </div>
  );
}

const Controls = memo(function Controls({
  status,
  cat,
  quick,
  sort,
  categories,
  view,
  onChange,
  onView,
}: Omit<FilterState, 'query'> & Omit<ToolbarProps, 'state'>) {
  const stackOptions = useMemo(
    () => [{ value: 'all', label: t.stackAll }, ...categories.map((k) => ({ value: k, label: categoryLabel(k) }))],
    [categories],
  );
  return (
    <>
      <FilterSelect
        name={t.statusName}
        value={status}
        active={status !== 'all'}
        onChange={(status) => onChange({ status })}
        options={statusOptions}
      />
      <FilterSelect
        name={t.stackName}
        value={cat}
        active={cat !== 'all'}
        onChange={(cat) => onChange({ cat })}
        options={stackOptions}
      />
      <FilterSelect
        name={t.quickName}
        value={quick ?? ''}
        active={quick !== null}
        onChange={(value) => onChange({ quick: (value || null) as QuickFilter | null })}
        options={quickOptions}
      />
      {view === 'grid' ? (
        <FilterSelect
          name={t.sortName}
          value={sort}
          onChange={(sort) => onChange({ sort: sort as GridSort })}
          options={sortOptions}
        />
      ) : (
        <span className="hidden text-body-xs text-faint xl:inline">{t.headerHint}</span>
      )}
      <div className="ml-auto flex shrink-0 items-center gap-1 rounded-btn bg-surface-2 p-1">
        <ViewButton label={t.viewList} selected={view === 'list'} onClick={() => onView('list')}>
          {listIcon}
        </ViewButton>
        <ViewButton label={t.viewGrid} selected={view === 'grid'} onClick={() => onView('grid')}>
          {gridIcon}
        </ViewButton>
      </div>
    </>
  );
});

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
