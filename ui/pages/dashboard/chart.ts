// Geometry of the commit trend chart in its 800 × 240 coordinate box.
import { dayMonth } from '../../lib/format';
import { fill } from '../../lib/strings';
import { dashboardText as t } from './text';
import type { CommitTrend } from './trend';

export const BOX = { width: 800, height: 240, left: 10, right: 10, top: 22, bottom: 26 } as const;
export const PLOT_W = BOX.width - BOX.left - BOX.right;
export const PLOT_H = BOX.height - BOX.top - BOX.bottom;
export const BASELINE = BOX.top + PLOT_H;

export type TrendMode = 'daily' | 'weekly';

export interface ChartPoint {
  label: string;
  showLabel: boolean;
  tooltip: string;
  commits: number;
  activeProjects: number;
}

export interface ChartBar {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface ChartLayout {
  points: ChartPoint[];
  maxC: number;
  slot: number;
  bars: Array<ChartBar | null>;
  line: Array<{ x: number; y: number }>;
  dotRadius: number;
}

export function trendPoints(trend: CommitTrend, mode: TrendMode): ChartPoint[] {
  if (mode === 'daily') {
    const last = trend.days.length - 1;
    return trend.days.map((d) => {
      const day = dayMonth(d.dateMs);
      return {
        label: day,
        showLabel: d.index % 6 === 0 || d.index === last,
        tooltip: fill(t.dayTip, { day, commits: d.commits, activeProjects: d.activeProjects }),
        commits: d.commits,
        activeProjects: d.activeProjects,
      };
    });
  }
  return trend.weeks.map((w) => {
    const range = { start: dayMonth(w.startMs), end: dayMonth(w.endMs) };
    return {
      label: fill(t.weekLabel, range),
      showLabel: true,
      tooltip: fill(t.weekTip, { ...range, days: w.days, commits: w.commits, activeProjects: w.activeProjects }),
      commits: w.commits,
      activeProjects: w.activeProjects,
    };
  });
}

export function chartLayout(points: ChartPoint[], mode: TrendMode): ChartLayout {
  const maxC = Math.max(1, ...points.map((p) => p.commits));
  const maxA = Math.max(1, ...points.map((p) => p.activeProjects));
  const slot = PLOT_W / Math.max(1, points.length);
  const gap = mode === 'weekly' ? 0.28 * slot : Math.min(0.22 * slot, 5);
  const barWidth = Math.max(1, slot - gap);
  const bars = points.map((p, z) => {
    if (!(p.commits > 0)) return null;
    const height = Math.max(1.5, (p.commits / maxC) * PLOT_H);
    return { x: BOX.left + z * slot + gap / 2, y: BASELINE - height, width: barWidth, height };
  });
  const line = points.map((p, z) => ({
    x: BOX.left + z * slot + slot / 2,
    y: BOX.top + PLOT_H - (p.activeProjects / maxA) * PLOT_H,
  }));
  return { points, maxC, slot, bars, line, dotRadius: mode === 'weekly' ? 3 : 2 };
}
