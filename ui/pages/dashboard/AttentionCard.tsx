import { TriangleAlert } from 'lucide-react';
import { useState } from 'react';
import { AttentionBadge } from '../../components/AttentionBadge';
import { Badge } from '../../components/ui/Badge';
import { Card } from '../../components/ui/Card';
import type { ProjectRecord } from '../../lib/host';
import { fill } from '../../lib/strings';
import { ProjectLink } from './ProjectLink';
import { attentionProjects } from './rules';
import { dashboardText as t } from './text';

const LIMIT = 5;

export function AttentionCard({ projects }: { projects: readonly ProjectRecord[] }) {
  const [all, setAll] = useState(false);
  const list = attentionProjects(projects);
  if (list.length === 0) {
    return (
      <Card padding="md" className="flex items-start gap-3">
        <TriangleAlert size={20} aria-hidden="true" className="mt-0.5 shrink-0 text-green" />
        <div>
          <h3 className="text-body-md font-semibold text-primary">{t.attentionNone}</h3>
          <p className="text-body-sm text-muted">{t.attentionNoneHint}</p>
        </div>
      </Card>
    );
  }
  const shown = all ? list : list.slice(0, LIMIT);
  return (
    <Card padding="md" className="min-w-0">
      <div className="mb-3 flex items-center gap-2">
        <TriangleAlert size={20} aria-hidden="true" className="text-amber-600" />
        <h3 className="flex-1 text-body-md font-semibold text-primary">{t.attentionTitle}</h3>
        <Badge tone="warning">{list.length}</Badge>
      </div>
      <ul className="flex flex-col gap-1">
        {shown.map((p) => (
          <li key={p.name}>
            <ProjectLink project={p}>
              <div className="mt-1 flex flex-wrap gap-1">
                {(p.attention ?? []).map((code, i) => (
                  <AttentionBadge key={`${code}-${i}`} code={code} size="sm" />
                ))}
              </div>
            </ProjectLink>
          </li>
        ))}
      </ul>
      {list.length > LIMIT && (
        <button
          type="button"
          onClick={() => setAll(!all)}
          className="mt-2 w-full rounded-btn border border-subtle py-2 text-body-sm font-semibold text-secondary transition hover:bg-surface-2"
        >
          {all ? t.showLess : fill(t.showMore, { n: list.length - LIMIT })}
        </button>
      )}
    </Card>
  );
}
