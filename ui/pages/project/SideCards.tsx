import {
  Boxes,
  CircleCheck,
  CircleX,
  Clock,
  Files,
  FlaskConical,
  GitBranch,
  GitFork,
  ListTodo,
  Scale,
  Tag,
} from 'lucide-react';
import { Badge } from '../../components/ui/Badge';
import { Card } from '../../components/ui/Card';
import { formatDate, quietDays, relativeDay } from '../../lib/format';
import type { ProjectRecord } from '../../lib/host';
import { fill } from '../../lib/strings';
import { deployDescription, deployInfo, deployState } from '../../lib/vocab';
import { InfoCard, type InfoRow } from './InfoCard';
import { isClean, quietTone } from './rules';
import { projectText as t } from './text';

const positive = (v: unknown): v is number => typeof v === 'number' && v > 0;
const orDash = (v: unknown) => (v === null || v === undefined || v === '' ? '—' : String(v));

export function LastCommitCard({ project: p }: { project: ProjectRecord }) {
  const commit = p.git?.lastCommit;
  const hasGit = p.hasGit !== false;
  return (
    <Card padding="md">
      <h3 className="mb-3 text-body-md font-semibold text-primary">{t.lastCommit}</h3>
      {commit ? (
        <div className="flex flex-col gap-1 text-body-sm">
          <p className="font-semibold break-words text-primary">{commit.message || '—'}</p>
          <p className="text-muted">
            <code className="rounded bg-surface-2 px-1 py-0.5 font-mono text-body-xs">{commit.hash}</code> · {commit.author}
          </p>
          <p className="text-body-xs text-muted">
            {fill(t.commitDate, { date: formatDate(commit.date, 'dmy'), relative: relativeDay(commit.date) })}
          </p>
        </div>
      ) : (
        <p className="text-body-sm text-muted">{hasGit ? t.noCommit : t.noCommitNoGit}</p>
      )}
      <div className="mt-3 flex flex-wrap gap-1.5 border-t border-subtle pt-3">
        {!hasGit && <Badge>{t.noGit}</Badge>}
        {positive(p.git?.dirty) && <Badge tone="warning">{fill(t.dirtyFiles, { dirty: p.git.dirty })}</Badge>}
        {positive(p.git?.ahead) && <Badge tone="info">{fill(t.ahead, { ahead: p.git.ahead })}</Badge>}
        {positive(p.git?.behind) && <Badge tone="danger">{fill(t.behind, { behind: p.git.behind })}</Badge>}
        {isClean(p) && <Badge tone="success">{t.clean}</Badge>}
      </div>
    </Card>
  );
}

export function RepoCard({ project: p }: { project: ProjectRecord }) {
  const git = p.git;
  const rows: InfoRow[] = [
    { label: t.branch, icon: GitBranch, value: orDash(git?.branch), tone: 'neutral' },
    { label: t.branchCount, icon: GitFork, value: orDash(git?.branchCount), tone: 'neutral' },
    { label: t.files, icon: Files, value: orDash(p.fileCount), tone: 'neutral' },
  ];
  if (git?.lastTag) rows.push({ label: t.lastTag, icon: Tag, value: git.lastTag, tone: 'brand' });
  rows.push({ label: t.quiet, icon: Clock, value: quietDays(git?.daysSinceActivity), tone: quietTone(git?.daysSinceActivity) });
  return <InfoCard title={t.repo} rows={rows} />;
}

export function QualityCard({ project: p }: { project: ProjectRecord }) {
  const state = deployState(p);
  const deploy = deployInfo(state);
  const track = state === 'play' && p.deployTrack ? fill(t.track, { deployTrack: p.deployTrack }) : '';
  const rows: InfoRow[] = [
    {
      label: t.tests,
      icon: FlaskConical,
      value: positive(p.tests) ? fill(t.testFiles, { tests: p.tests }) : t.no,
      tone: positive(p.tests) ? 'success' : 'neutral',
    },
    {
      label: t.ci,
      icon: p.ci === true ? CircleCheck : CircleX,
      value: p.ci === true ? t.ciYes : t.ciNo,
      tone: p.ci === true ? 'success' : 'neutral',
    },
    { label: t.docker, icon: Boxes, value: p.hasDocker === true ? t.yes : t.no, tone: p.hasDocker === true ? 'success' : 'neutral' },
    {
      label: t.production,
      icon: deploy.icon,
      value: deploy.full + track,
      tone: state === 'dev' ? 'neutral' : deploy.tone,
      tip: deployDescription(p),
    },
    { label: t.license, icon: Scale, value: p.license || t.no, tone: p.license ? 'success' : 'neutral' },
    {
      label: t.todo,
      icon: ListTodo,
      value: orDash(p.todoCount),
      tone: positive(p.todoCount) ? 'warning' : 'success',
    },
  ];
  return <InfoCard title={t.quality} rows={rows} />;
}

export function StacksCard({ project: p }: { project: ProjectRecord }) {
  const stacks = Array.isArray(p.stacks) ? p.stacks : [];
  return (
    <Card padding="md">
      <h3 className="mb-3 text-body-md font-semibold text-primary">{t.stacks}</h3>
      {stacks.length === 0 ? (
        <p className="text-body-sm text-muted">{t.noStacks}</p>
      ) : (
        <div className="flex flex-wrap gap-1.5">
          {stacks.map((s, i) => (
            <Badge key={`${s}-${i}`}>{s}</Badge>
          ))}
        </div>
      )}
    </Card>
  );
}
