import { useMemo } from 'react';
import { ActivityTimelineCard } from '../../components/ActivityTimelineCard';
import type { ProjectRecord, ProjectsDocument } from '../../lib/host';
import { AttentionCard } from './AttentionCard';
import { Counters } from './Counters';
import { RecentCard, ReleaseCard } from './ProjectLists';
import { StatusMap } from './StatusMap';
import { dashboardText as t } from './text';
import { TrendCard } from './TrendCard';
import { commitTrend } from './trend';

const noProjects: ProjectRecord[] = [];

export function DashboardPage({ data }: { data: ProjectsDocument }) {
  const projects = Array.isArray(data.projects) ? data.projects : noProjects;
  const trend = useMemo(() => commitTrend(projects, data.generatedAt), [projects, data.generatedAt]);
  return (
    <div className="flex flex-col gap-3">
      <Counters data={data} />
      <TrendCard trend={trend} />
      <div className="grid grid-cols-1 gap-3 xl:grid-cols-3">
        <div className="min-w-0 xl:col-span-2">
          <StatusMap projects={projects} />
        </div>
        <AttentionCard projects={projects} />
      </div>
      <div className="grid grid-cols-1 gap-3 lg:grid-cols-2">
        <RecentCard projects={projects} />
        <ReleaseCard projects={projects} />
      </div>
      <ActivityTimelineCard limit={40} title={t.timelineTitle} />
    </div>
  );
}
