import type { LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { Badge } from '../../components/ui/Badge';
import { Card, CardTitle } from '../../components/ui/Card';
import type { Tone } from '../../lib/vocab';

export interface InfoRow {
  label: string;
  icon: LucideIcon;
  value: string;
  tone: Tone;
  tip?: string;
}

/** A titled card of label-and-badge rows. */
export function InfoCard({ title, rows, icon }: { title: string; rows: InfoRow[]; icon?: ReactNode }) {
  return (
    <Card padding="md">
      <CardTitle icon={icon}>{title}</CardTitle>
      <dl className="flex flex-col gap-2.5">
        {rows.map(({ label, icon: Icon, value, tone, tip }) => (
          <div key={label} title={tip} className="flex items-center justify-between gap-3 text-body-sm">
            <dt className="flex min-w-0 items-center gap-2 text-muted">
              <Icon size={16} aria-hidden="true" className="shrink-0" />
              <span className="truncate">{label}</span>
            </dt>
            <dd className="flex max-w-[55%] min-w-0 justify-end">
              <Badge tone={tone} className="max-w-full" title={value}>
                <span className="truncate">{value}</span>
              </Badge>
            </dd>
          </div>
        ))}
      </dl>
    </Card>
  );
}
