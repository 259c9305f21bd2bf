import type { ReactNode } from 'react';
import { Card } from './Card';

export interface ChartCardProps {
  title?: ReactNode;
  subtitle?: ReactNode;
  toolbar?: ReactNode;
  height?: number;
  children: ReactNode;
}

export function ChartCard({ title, subtitle, toolbar, height = 320, children }: ChartCardProps) {
  return (
    <Card padding="md">
      {(title || subtitle || toolbar) && (
        <div className="mb-4 flex items-start justify-between gap-4">
          <div className="min-w-0">
            {title && <h3 className="text-body-md font-semibold text-primary">{title}</h3>}
            {subtitle && <p className="text-body-sm text-muted">{subtitle}</p>}
          </div>
          {toolbar && <div className="shrink-0">{toolbar}</div>}
        </div>
      )}
      <div style={{ height }}>{children}</div>
    </Card>
  );
}
