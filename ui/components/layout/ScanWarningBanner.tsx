import { TriangleAlert } from 'lucide-react';
import type { ScanResult } from '../../lib/host';
import { useScan } from '../../lib/scanContext';
import { shellText as t } from '../../lib/strings';
import { DiagnosticLogCard } from '../DiagnosticLogCard';

/** The message of the last scan when it failed or fell back; null when there is nothing to say. */
export function scanWarning(lastScan: ScanResult | null): string | null {
  if (!lastScan) return null;
  if (lastScan.ok !== false && lastScan.usedFallback !== true) return null;
  return lastScan.message ? lastScan.message : null;
}

export function ScanWarningBanner() {
  const { lastScan } = useScan();
  const message = scanWarning(lastScan);
  if (message === null) return null;
  return <WarningCard title={t.bannerTitle} message={message} />;
}

export function WarningCard({ title, message }: { title: string; message: string }) {
  return (
    <div role="alert" className="mb-4 rounded-card border border-warning/40 bg-warning-tint p-4 text-ink-800">
      <div className="flex items-start gap-3">
        <TriangleAlert size={20} aria-hidden="true" className="mt-0.5 shrink-0 text-amber-700" />
        <div className="min-w-0 flex-1 space-y-3">
          <div>
            <p className="text-body-sm font-semibold text-amber-700">{title}</p>
            <p className="mt-1 text-body-sm break-words whitespace-pre-line">{message}</p>
          </div>
          <DiagnosticLogCard />
        </div>
      </div>
    </div>
  );
}
