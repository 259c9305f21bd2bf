import {
  ArrowRight,
  CircleCheck,
  CodeXml,
  Earth,
  FlaskConical,
  GitCommitHorizontal,
  HardDrive,
  ListTodo,
  Package,
  type LucideIcon,
} from 'lucide-react';
import { memo } from 'react';
import { Link } from 'react-router';
import { projectPath } from '../../app/paths';
import { AttentionBadge } from '../../components/AttentionBadge';
import { CategoryTile } from '../../components/CategoryTile';
import { DeployBadge } from '../../components/DeployBadge';
import { GithubIcon } from '../../components/GithubIcon';
import { Sparkline } from '../../components/Sparkline';
import { StatusBadge } from '../../components/StatusBadge';
import { Badge } from '../../components/ui/Badge';
import { cn } from '../../lib/cn';
import { compactNumber, quietColor, quietDays } from '../../lib/format';
import type { ProjectRecord } from '../../lib/host';
import { fill } from '../../lib/strings';
import { typeLabel } from '../../lib/vocab';
import { activityOf, sizeText } from './display';
import { projectsText as t } from './text';

const positive = (v: unknown): v is number => typeof v === 'number' && v > 0;

export const ProjectCard = memo(function ProjectCard({ project: p }: { project: ProjectRecord }) {
  const languages = Array.isArray(p.languages) ? p.languages.slice(0, 3) : [];
  const codes = Array.isArray(p.attention) ? p.attention.slice(0, 4) : [];
  const description = p.readme?.description;
  return (
    <Link
      to={projectPath(p.name)}
      aria-label={p.name}
      className="group flex flex-col gap-3 rounded-card border border-subtle bg-surface p-5 shadow-card transition hover:-translate-y-0.5 hover:border-strong hover:shadow-pop focus-visible:ring-2 focus-visible:ring-brand-300 focus-visible:outline-none"
    >
      <div className="flex items-start gap-3">
        <CategoryTile categoryKey={p.category} size={44} />
        <div className="min-w-0 flex-1">
          <div className="truncate text-body-lg font-bold text-primary group-hover:text-brand">{p.name}</div>
          <div className="truncate text-body-xs text-muted">{typeLabel(p)}</div>
        </div>
        <div className="flex shrink-0 flex-wrap items-center justify-end gap-1.5">
          <DeployBadge project={p} size="sm" />
          {p.remote?.provider === 'github' && <GithubIcon size={14} className="text-muted" />}
          {p.liveUrl && <Earth size={14} aria-hidden="true" className="text-green" />}
          {p.hasGit === false && (
            <Badge size="sm" title={t.noGitTip}>
              {t.noGit}
            </Badge>
          )}
          <StatusBadge project={p} size="sm" />
        </div>
      </div>

      {languages.length > 0 && (
        <div className="flex flex-wrap gap-1.5">
          {languages.map((l, i) => (
            <span
              key={`${l?.lang}-${i}`}
              title={fill(t.langTip, { files: l?.files ?? 0, loc: l?.loc ?? 0 })}
              className="rounded-pill bg-surface-2 px-2 py-0.5 text-body-xs font-semibold text-secondary"
            >
              {fill(t.langPill, { lang: l?.lang ?? '', loc: compactNumber(l?.loc) })}
            </span>
          ))}
        </div>
      )}

      {description && <p className="line-clamp-2 text-body-sm text-muted">{description}</p>}

      <div className="flex flex-wrap items-center gap-x-3 gap-y-1 text-body-xs text-secondary tabular-nums">
        <Metric icon={CodeXml} tip={t.tipLoc} text={compactNumber(p.loc)} />
        <Metric icon={HardDrive} tip={t.tipSize} text={sizeText(p)} />
        <Metric icon={GitCommitHorizontal} tip={t.tipCommits} text={compactNumber(p.git?.commitCount)} />
        {positive(p.deps) && <Metric icon={Package} tip={t.tipDeps} text={String(p.deps)} />}
        {positive(p.todoCount) && <Metric icon={ListTodo} tip={t.tipTodo} text={String(p.todoCount)} />}
        {positive(p.tests) && <Metric icon={FlaskConical} tip={t.tipTests} text={String(p.tests)} />}
        {p.ci === true && <Metric icon={CircleCheck} tip={t.tipCi} text={t.ci} className="text-green" />}
      </div>

      {(p.phase || p.version) && (
        <div className="flex flex-wrap gap-1.5">
          {p.phase && <Badge size="sm">{p.phase}</Badge>}
          {p.version && (
            <Badge size="sm" tone="brand">
              {fill(t.version, { version: p.version })}
            </Badge>
          )}
        </div>
      )}

      {p.nextStep && (
        <div className="flex items-start gap-2 rounded-btn bg-surface-2 px-3 py-2 text-body-xs text-secondary">
          <ArrowRight size={14} aria-hidden="true" className="mt-0.5 shrink-0 text-brand" />
          <span className="line-clamp-2">{p.nextStep}</span>
        </div>
      )}

      <div className="mt-auto flex flex-wrap gap-1.5">
        {codes.map((code, i) => (
          <AttentionBadge key={`${code}-${i}`} code={code} size="sm" />
        ))}
      </div>

      <Sparkline values={activityOf(p)} height={32} />

      <div className="flex items-center justify-between gap-2 text-body-xs">
        <span title={t.quietTip} className={cn('inline-flex items-center gap-1.5 font-semibold', quietColor(p.git?.daysSinceActivity))}>
          <span aria-hidden="true" className="size-1.5 rounded-full bg-current" />
          {fill(t.quietFooter, { days: quietDays(p.git?.daysSinceActivity) })}
        </span>
        <span className="flex gap-1.5">
          {positive(p.git?.dirty) && (
            <Badge size="sm" tone="warning">
              {fill(t.dirtyFooter, { dirty: p.git.dirty })}
            </Badge>
          )}
          {positive(p.git?.ahead) && (
            <Badge size="sm" tone="info">
              {fill(t.aheadFooter, { ahead: p.git.ahead })}
            </Badge>
          )}
        </span>
      </div>
    </Link>
  );
});

function Metric({ icon: Icon, tip, text, className }: { icon: LucideIcon; tip: string; text: string; className?: string }) {
  return (
    <span title={tip} className={cn('inline-flex items-center gap-1', className)}>
      <Icon size={14} aria-hidden="true" />
      {text}
    </span>
  );
}
