import { Activity, ChevronRight, Rocket, Tag } from 'lucide-react';
import { Sparkline } from '../../components/Sparkline';
import { Badge } from '../../components/ui/Badge';
import { Card, CardTitle } from '../../components/ui/Card';
import type { ProjectRecord } from '../../lib/host';
import { fill } from '../../lib/strings';
import { activityOf } from '../projects/display';
import { ProjectLink } from './ProjectLink';
import { recentProjects, releaseProjects } from './rules';
import { dashboardText as t } from './text';

export function RecentCard({ projects }: { projects: readonly ProjectRecord[] }) {
  const list = recentProjects(projects);
  return (
    <Card padding="md" className="min-w-0">
      <CardTitle icon={<Activity size={18} aria-hidden="true" className="text-brand" />}>{t.recentTitle}</CardTitle>
      <ul className="flex flex-col gap-1">
        {list.map((p) => (
          <li key={p.name}>
            <ProjectLink
              project={p}
              extra={
                <>
                  <span className="w-16 shrink-0 sm:w-20">
                    <Sparkline values={activityOf(p)} height={22} />
                  </span>
                  <ChevronRight size={16} aria-hidden="true" className="shrink-0 text-faint" />
                </>
              }
            />
          </li>
        ))}
      </ul>
    </Card>
  );
}

export function ReleaseCard({ projects }: { projects: readonly ProjectRecord[] }) {
  const list = releaseProjects(projects);
  return (
    <Card padding="md" className="min-w-0">
      <div className="mb-3 flex items-center gap-2">
        <Rocket size={18} aria-hidden="true" className="text-blue" />
        <h3 className="flex-1 text-body-md font-semibold text-primary">{t.releaseTitle}</h3>
        <Badge tone="info">{list.length}</Badge>
      </div>
      {list.length === 0 ? (
        <p className="text-body-sm text-muted">{t.releaseNone}</p>
      ) : (
        <ul className="flex flex-col gap-1">
          {list.map((p) => (
            <li key={p.name}>
              <ProjectLink project={p} extra={<ReleaseMark project={p} />} />
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}

function ReleaseMark({ project: p }: { project: ProjectRecord }) {
  if (p.version) return <Badge tone="brand">{fill(t.version, { version: p.version })}</Badge>;
  if (p.git?.lastTag)
    return (
      <span className="inline-flex shrink-0 items-center gap-1 text-body-xs font-semibold text-secondary">
        <Tag size={14} aria-hidden="true" />
        {p.git.lastTag}
      </span>
    );
  return null;
}
