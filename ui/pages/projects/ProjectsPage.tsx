import { useCallback, useMemo, useState } from 'react';
import type { ProjectsDocument, ProjectRecord } from '../../lib/host';
import { storageKeys } from '../../lib/storageKeys';
import { useStoredSetting } from '../../lib/viewSetting';
import { CountLine, EmptyResult } from './CountLine';
import {
  activeFilterCount,
  categoryKeys,
  defaultTableSort,
  filterProjects,
  gridOrder,
  nextTableSort,
  tableOrder,
  type TableKey,
  type TableSort,
} from './filters';
import { ProjectCard } from './ProjectCard';
import { ProjectsTable } from './ProjectsTable';
import { Toolbar, type ViewMode } from './Toolbar';
import { useFilterState } from './useFilterState';
import { useProgressiveCount } from './useProgressiveCount';

const noProjects: ProjectRecord[] = [];

export function ProjectsPage({ data }: { data: ProjectsDocument }) {
  const projects = Array.isArray(data.projects) ? data.projects : noProjects;
  const { state, update, clear, flush } = useFilterState();
  const [storedView, setView] = useStoredSetting<ViewMode>(storageKeys.projectsView, 'list');
  const view: ViewMode = storedView === 'grid' ? 'grid' : 'list';
  const [tableSort, setTableSort] = useState<TableSort>(defaultTableSort);
  const onSort = useCallback((key: TableKey) => setTableSort((s) => nextTableSort(s, key)), []);

  const categories = useMemo(() => categoryKeys(projects), [projects]);
  // Both orders are stable, so the ordered whole list narrowed by the filters holds the same
  // projects in the same order as the narrowed list ordered: a keystroke then only filters.
  const ordered = useMemo(
    () => (view === 'grid' ? gridOrder(projects, state.sort) : tableOrder(projects, tableSort)),
    [view, projects, state.sort, tableSort],
  );
  const shown = useMemo(() => filterProjects(ordered, state), [ordered, state]);
  const { count: drawn, marker } = useProgressiveCount(shown);
  const visible = useMemo(() => shown.slice(0, drawn), [shown, drawn]);
  const active = activeFilterCount(state);
  const dirtyRepos = data.summary?.dirtyRepos;

  return (
    <section className="flex flex-col gap-3">
      <Toolbar state={state} categories={categories} view={view} onChange={update} onView={setView} />
      <CountLine
        shown={shown.length}
        total={projects.length}
        activeFilters={active}
        dirtyRepos={typeof dirtyRepos === 'number' ? dirtyRepos : 0}
        onClear={clear}
      />
      {shown.length === 0 ? (
        <EmptyResult activeFilters={active} onClear={clear} />
      ) : view === 'grid' ? (
        <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 xl:grid-cols-3">
          {visible.map((p) => (
            <ProjectCard key={p.name} project={p} />
          ))}
        </div>
      ) : (
        <ProjectsTable
          projects={visible}
          tileKeys={categories}
          sort={tableSort}
          onSort={onSort}
          beforeOpen={flush}
        />
      )}
      <div ref={marker} aria-hidden="true" />
    </section>
  );
}
