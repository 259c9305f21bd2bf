import { Clock, CodeXml, GitCommitHorizontal, HardDrive, Package, Users, type LucideIcon } from 'lucide-react';
import { Card } from '../../components/ui/Card';
import { compactNumber, relativeDay } from '../../lib/format';
import type { ProjectRecord } from '../../lib/host';
import { sizeText } from '../projects/display';
import { projectText as t } from './text';

export function Metrics({ project: p }: { project: ProjectRecord }) {
  const tiles: Array<{ label: string; icon: LucideIcon; value: string }> = [
    { label: t.commits, icon: GitCommitHorizontal, value: compactNumber(p.git?.commitCount) },
    { label: t.loc, icon: CodeXml, value: compactNumber(p.loc) },
    { label: t.size, icon: HardDrive, value: sizeText(p) },
    { label: t.deps, icon: Package, value: typeof p.deps === 'number' ? String(p.deps) : '—' },
    { label: t.contributors, icon: Users, value: compactNumber(p.git?.contributors) },
    { label: t.lastActivity, icon: Clock, value: relativeDay(p.git?.lastActivity) },
  ];
  return (
    <div className="grid grid-cols-2 gap-3 md:grid-cols-4 xl:grid-cols-6">
      {tiles.map(({ label, icon: Icon, value }) => (
        <Card key={label} padding="sm" className="min-w-0">
          <Icon size={18} aria-hidden="true" className="text-muted" />
          <div title={value} className="mt-2 truncate text-body-lg font-bold text-primary tabular-nums">
            {value}
          </div>
          <div className="text-body-xs text-muted">{label}</div>
        </Card>
      ))}
    </div>
  );
}
