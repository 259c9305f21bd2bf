import { useScan } from '../../lib/scanContext';
import { fill, shellText as t } from '../../lib/strings';
import type { ScanProgress } from '../../lib/host';
import { Card } from '../ui/Card';
import { Spinner } from '../ui/Spinner';

/** Whole percent of the scan, 0 without a total and never above 100. */
export function scanPercent(progress: ScanProgress | null): number {
  const total = progress?.total ?? 0;
  const current = progress?.current ?? 0;
  if (!(total > 0)) return 0;
  return Math.round(Math.min(100, (current / total) * 100));
}

export function ScanProgressCard() {
  const { scanning, progress } = useScan();
  if (!scanning) return null;
  const total = progress?.total ?? 0;
  const current = progress?.current ?? 0;
  const percent = scanPercent(progress);
  const counted = total > 0;
  const label = counted ? fill(t.progressCount, { current, total }) : t.scanning;

  return (
    <Card padding="sm" className="mb-4">
      <div className="flex items-center gap-3 text-body-sm">
        <Spinner size={16} className="text-brand" />
        <p className="min-w-0 flex-1 truncate font-semibold text-primary">
          {label}
          {progress?.name ? <span className="font-normal text-muted">{fill(t.progressName, { name: progress.name })}</span> : null}
        </p>
        {counted && <span className="font-semibold text-primary tabular-nums">{fill(t.percent, { percent })}</span>}
      </div>
      <div
        role="progressbar"
        aria-label={t.scanning}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={counted ? percent : undefined}
        className="mt-3 h-1.5 overflow-hidden rounded-pill bg-surface-2"
      >
        {counted ? (
          <div className="h-full rounded-pill bg-brand transition-[width] duration-200" style={{ width: `${percent}%` }} />
        ) : (
          <div className="h-full w-1/3 animate-pulse rounded-pill bg-brand" />
        )}
      </div>
    </Card>
  );
}
