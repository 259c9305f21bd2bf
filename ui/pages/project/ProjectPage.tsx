import { ArrowLeft } from 'lucide-react';
import { Link } from 'react-router';
import { ActivityTimelineCard } from '../../components/ActivityTimelineCard';
import type { ProjectsDocument } from '../../lib/host';
import { Head, NextStepCard } from './Head';
import { CommitCard, LanguagesCard, ReadmeCard, TasksCard } from './MainCards';
import { Metrics } from './Metrics';
import { findProject } from './rules';
import { LastCommitCard, QualityCard, RepoCard, StacksCard } from './SideCards';
import { projectText as t } from './text';

function BackLink() {
  return (
    <Link to="/" className="inline-flex w-fit items-center gap-1.5 text-body-sm font-semibold text-muted transition hover:text-brand">
      <ArrowLeft size={16} aria-hidden="true" />
      {t.back}
    </Link>
  );
}

/** One project's page; `name` is the address's name, already decoded once. */
export function ProjectPage({ name, data }: { name: string | undefined; data: ProjectsDocument }) {
  const project = findProject(data, name);
  if (!project) {
    return (
      <div className="flex flex-col gap-6">
        <BackLink />
        <div className="rounded-card border border-dashed border-strong px-6 py-12 text-center text-body-md text-muted">
          "{name ?? ''}"{t.notFound}
        </div>
      </div>
    );
  }
  return (
    <div className="flex flex-col gap-6">
      <BackLink />
      <Head project={project} />
      <Metrics project={project} />
      <NextStepCard project={project} />
      <div className="grid grid-cols-1 gap-6 lg:grid-cols-3">
        <div className="flex min-w-0 flex-col gap-6 lg:col-span-2">
          <CommitCard project={project} />
          <ActivityTimelineCard project={project.name} />
          <LanguagesCard project={project} />
          <ReadmeCard project={project} />
          <TasksCard project={project} />
        </div>
        <div className="flex min-w-0 flex-col gap-6">
          <LastCommitCard project={project} />
          <RepoCard project={project} />
          <QualityCard project={project} />
          <StacksCard project={project} />
        </div>
      </div>
    </div>
  );
}
