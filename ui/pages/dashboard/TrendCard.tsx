import { FolderGit2, GitCommitHorizontal, TrendingUp } from 'lucide-react';
import { useMemo, useState } from 'react';
import { Card } from '../../components/ui/Card';
import { cn } from '../../lib/cn';
import { compactNumber, dayMonth } from '../../lib/format';
import { fill } from '../../lib/strings';
import { BASELINE, BOX, PLOT_H, chartLayout, trendPoints, type TrendMode } from './chart';
import { dashboardText as t } from './text';
import type { CommitTrend } from './trend';

export function TrendCard({ trend }: { trend: CommitTrend }) {
  const [mode, setMode] = useState<TrendMode>('daily');
  const peak = trend.peakDay;
  return (
    <Card padding="md">
      <div className="mb-4 flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0">
          <h3 className="flex items-center gap-2 text-body-md font-semibold text-primary">
            <TrendingUp size={18} aria-hidden="true" className="text-brand" />
            {t.trendTitle}
          </h3>
          <p className="text-body-sm text-muted">
            {fill(t.trendLine, { totalCommits: compactNumber(trend.totalCommits), reposCounted: trend.reposCounted })}
            {peak && peak.commits > 0 && fill(t.trendPeak, { day: dayMonth(peak.dateMs), commits: peak.commits })}
          </p>
        </div>
        <div className="flex items-center gap-3 text-body-xs text-muted">
          <span className="hidden items-center gap-1.5 sm:inline-flex">
            <span aria-hidden="true" className="size-2.5 rounded-[3px] bg-brand" />
            <GitCommitHorizontal size={14} aria-hidden="true" />
            {t.legendCommit}
          </span>
          <span className="hidden items-center gap-1.5 sm:inline-flex">
            <span aria-hidden="true" className="h-0.5 w-3 rounded-full bg-blue" />
            <FolderGit2 size={14} aria-hidden="true" />
            {t.legendActive}
          </span>
          <div className="flex rounded-btn bg-surface-2 p-0.5">
            {(['daily', 'weekly'] as const).map((m) => (
              <button
                key={m}
                type="button"
                aria-pressed={mode === m}
                onClick={() => setMode(m)}
                className={cn(
                  'rounded-[8px] px-2.5 py-1 font-semibold transition',
                  mode === m ? 'bg-brand text-white' : 'text-muted hover:text-primary',
                )}
              >
                {m === 'daily' ? t.daily : t.weekly}
              </button>
            ))}
          </div>
        </div>
      </div>
      {trend.totalCommits === 0 ? (
        <div className="flex flex-col items-center gap-2 rounded-control border border-dashed border-strong px-4 py-10 text-center">
          <TrendingUp size={24} aria-hidden="true" className="text-faint" />
          <p className="text-body-sm font-semibold text-primary">{t.trendEmpty}</p>
          <p className="text-body-xs text-muted">{t.trendEmptyHint}</p>
        </div>
      ) : (
        <TrendChart trend={trend} mode={mode} />
      )}
    </Card>
  );
}

function TrendChart({ trend, mode }: { trend: CommitTrend; mode: TrendMode }) {
  const layout = useMemo(() => chartLayout(trendPoints(trend, mode), mode), [trend, mode]);
  const { points, bars, line, slot } = layout;
  const textProps = { fontSize: 11, fill: 'var(--text-faint)' };
  return (
    <svg
      role="img"
      aria-label={t.chartLabel}
      viewBox={`0 0 ${BOX.width} ${BOX.height}`}
      preserveAspectRatio="xMidYMid meet"
      className="block h-auto w-full"
    >
      {bars.map(
        (bar, z) =>
          bar && (
            <rect key={`b${z}`} x={bar.x} y={bar.y} width={bar.width} height={bar.height} rx={1.5} fill="var(--brand)" />
          ),
      )}
      <polyline
        points={line.map((p) => `${p.x},${p.y}`).join(' ')}
        fill="none"
        stroke="var(--color-blue, #367ffa)"
        strokeWidth={2}
        strokeOpacity={0.9}
        strokeLinejoin="round"
        strokeLinecap="round"
      />
      {line.map((p, z) => (
        <circle key={`d${z}`} cx={p.x} cy={p.y} r={layout.dotRadius} fill="var(--color-blue, #367ffa)" />
      ))}
      <line x1={BOX.left} x2={BOX.width - BOX.right} y1={BASELINE} y2={BASELINE} stroke="var(--border-strong)" />
      <text x={BOX.left} y={14} {...textProps}>
        {fill(t.chartMax, { maxC: layout.maxC })}
      </text>
      {points.map(
        (p, z) =>
          p.showLabel && (
            <text key={`l${z}`} x={BOX.left + z * slot + slot / 2} y={232} textAnchor="middle" {...textProps}>
              {p.label}
            </text>
          ),
      )}
      {points.map((p, z) => (
        <rect
          key={`h${z}`}
          data-testid="trend-slot"
          x={BOX.left + z * slot}
          y={BOX.top}
          width={slot}
          height={PLOT_H}
          fill="transparent"
        >
          <title>{p.tooltip}</title>
        </rect>
      ))}
    </svg>
  );
}
