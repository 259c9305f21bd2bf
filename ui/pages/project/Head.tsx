import { ArrowRight, Earth, ExternalLink, FolderOpen, ShieldAlert } from 'lucide-react';
import type { ReactNode } from 'react';
import { AttentionBadge } from '../../components/AttentionBadge';
import { CategoryTile } from '../../components/CategoryTile';
import { DeployBadge } from '../../components/DeployBadge';
import { GithubIcon } from '../../components/GithubIcon';
import { StatusBadge } from '../../components/StatusBadge';
import { Badge } from '../../components/ui/Badge';
import { Card } from '../../components/ui/Card';
import type { ProjectRecord } from '../../lib/host';
import { fill } from '../../lib/strings';
import { category, typeLabel } from '../../lib/vocab';
import { webUrl } from './rules';
import { projectText as t } from './text';

/**
 * A link that opens outside the page, without telling the target where it came from. The address
 * comes from the project's own files, so only web addresses become links; anything else shows
 * as plain text.
 */
function ExternalAnchor({ href, className, children }: { href: string; className: string; children: ReactNode }) {
  const url = webUrl(href);
  if (!url) return <span className={className}>{children}</span>;
  return (
    <a href={url} target="_blank" rel="noreferrer noopener" className={className}>
      {children}
    </a>
  );
}

export function Head({ project: p }: { project: ProjectRecord }) {
  const remote = p.remote;
  return (
    <div className="flex flex-col gap-4 lg:flex-row lg:items-start lg:justify-between">
      <div className="flex min-w-0 items-start gap-4">
        <CategoryTile categoryKey={p.category} size={56} className="rounded-control" />
        <div className="min-w-0">
          <h2 className="text-display-5 font-bold break-words text-primary">{p.name}</h2>
          <div className="mt-2 flex flex-wrap items-center gap-1.5">
            <Badge tone={category(p.category).tone}>{typeLabel(p)}</Badge>
            <StatusBadge project={p} />
            {p.hasGit === false && <Badge title={t.noGitTip}>{t.noGit}</Badge>}
            {p.phase && <Badge>{p.phase}</Badge>}
            {p.version && <Badge tone="brand">{fill(t.version, { version: p.version })}</Badge>}
            <DeployBadge project={p} showDev />
          </div>
        </div>
      </div>
      <div className="flex flex-wrap items-center gap-2 lg:justify-end">
        {p.path && (
          <code className="inline-flex max-w-full items-center gap-1.5 rounded-btn bg-surface-2 px-2.5 py-1.5 font-mono text-body-xs break-all text-secondary">
            <FolderOpen size={14} aria-hidden="true" className="shrink-0" />
            {p.path}
          </code>
        )}
        {remote?.url && (
          <ExternalAnchor
            href={remote.url}
            className="inline-flex items-center gap-1.5 rounded-btn border border-strong bg-surface px-3 py-1.5 text-body-sm font-semibold text-primary transition hover:bg-surface-2"
          >
            <GithubIcon size={14} />
            {remote.slug || remote.provider}
            <ExternalLink size={14} aria-hidden="true" className="text-faint" />
          </ExternalAnchor>
        )}
        {p.liveUrl && (
          <ExternalAnchor
            href={p.liveUrl}
            className="inline-flex items-center gap-1.5 rounded-btn border border-green/30 bg-green-tint px-3 py-1.5 text-body-sm font-semibold text-green transition hover:opacity-90"
          >
            <Earth size={14} aria-hidden="true" />
            {t.live}
            <ExternalLink size={14} aria-hidden="true" />
          </ExternalAnchor>
        )}
      </div>
    </div>
  );
}

export function NextStepCard({ project: p }: { project: ProjectRecord }) {
  const codes = Array.isArray(p.attention) ? p.attention : [];
  if (!p.nextStep && codes.length === 0) return null;
  return (
    <Card padding="md" className="flex flex-col gap-4 md:flex-row md:items-center md:justify-between">
      {p.nextStep && (
        <div className="flex min-w-0 items-start gap-3">
          <span className="inline-flex size-9 shrink-0 items-center justify-center rounded-btn bg-brand-50 text-brand">
            <ArrowRight size={18} aria-hidden="true" />
          </span>
          <div className="min-w-0">
            <div className="text-body-xs font-semibold tracking-wider text-faint uppercase">{t.nextStep}</div>
            <div className="text-body-md break-words text-primary">{p.nextStep}</div>
          </div>
        </div>
      )}
      {codes.length > 0 && (
        <div className="flex flex-wrap items-center gap-1.5 md:justify-end">
          <ShieldAlert size={18} aria-hidden="true" className="text-amber-600" />
          {codes.map((code, i) => (
            <AttentionBadge key={`${code}-${i}`} code={code} />
          ))}
        </div>
      )}
    </Card>
  );
}
