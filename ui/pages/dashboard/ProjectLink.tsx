import type { ReactNode } from 'react';
import { Link } from 'react-router';
import { projectPath } from '../../app/paths';
import { CategoryTile } from '../../components/CategoryTile';
import { relativeDay } from '../../lib/format';
import type { ProjectRecord } from '../../lib/host';

/** One line of a dashboard list: the project's icon, name and last activity, leading to its page. */
export function ProjectLink({ project, children, extra }: { project: ProjectRecord; children?: ReactNode; extra?: ReactNode }) {
  return (
    <Link
      to={projectPath(project.name)}
      className="group flex items-center gap-3 rounded-control px-2 py-2 transition hover:bg-surface-2 focus-visible:ring-2 focus-visible:ring-brand-300 focus-visible:outline-none"
    >
      <CategoryTile categoryKey={project.category} size={32} />
      <div className="min-w-0 flex-1">
        <div className="truncate text-body-sm font-semibold text-primary group-hover:text-brand">{project.name}</div>
        <div className="text-body-xs text-muted">{relativeDay(project.git?.lastActivity)}</div>
        {children}
      </div>
      {extra}
    </Link>
  );
}
