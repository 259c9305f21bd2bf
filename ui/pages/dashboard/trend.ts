// The workspace's commit trend over the 30 days that end on the document's day.
import type { ProjectRecord } from '../../lib/host';

export const DAY_MS = 86_400_000;
const DAYS = 30;
const WEEK = 7;

export interface TrendDay {
  index: number;
  dateMs: number;
  commits: number;
  activeProjects: number;
}

export interface TrendWeek {
  index: number;
  startMs: number;
  endMs: number;
  days: number;
  commits: number;
  activeProjects: number;
}

export interface CommitTrend {
  days: TrendDay[];
  weeks: TrendWeek[];
  totalCommits: number;
  peakDay: TrendDay | null;
  reposCounted: number;
}

/** A project's 30 daily counts, or null when its activity is not a list of exactly 30 numbers. */
function dailyCounts(project: ProjectRecord): number[] | null {
  const activity: unknown = project.git?.activity;
  if (!Array.isArray(activity) || activity.length !== DAYS) return null;
  if (!activity.every((v) => typeof v === 'number')) return null;
  return activity.map((v: number) => (v > 0 ? v : 0));
}

export function commitTrend(projects: readonly ProjectRecord[], generatedAt: unknown, now = Date.now()): CommitTrend {
  const parsed = typeof generatedAt === 'string' ? Date.parse(generatedAt) : Number.NaN;
  const reference = Number.isNaN(parsed) ? now : parsed;

  const days: TrendDay[] = Array.from({ length: DAYS }, (_, i) => ({
    index: i,
    dateMs: reference - (DAYS - 1 - i) * DAY_MS,
    commits: 0,
    activeProjects: 0,
  }));
  const weeks: TrendWeek[] = [];
  for (let w = 0; w * WEEK < DAYS; w++) {
    const first = w * WEEK;
    const last = Math.min(first + WEEK, DAYS) - 1;
    weeks.push({
      index: w,
      startMs: days[first].dateMs,
      endMs: days[last].dateMs,
      days: last - first + 1,
      commits: 0,
      activeProjects: 0,
    });
  }

  let reposCounted = 0;
  for (const project of projects) {
    const counts = dailyCounts(project);
    if (!counts) continue;
    let sum = 0;
    counts.forEach((value, i) => {
      days[i].commits += value;
      if (value > 0) days[i].activeProjects += 1;
      sum += value;
    });
    if (sum > 0) reposCounted += 1;
    for (const week of weeks) {
      const start = week.index * WEEK;
      let weekSum = 0;
      for (let i = start; i < start + week.days; i++) weekSum += counts[i];
      week.commits += weekSum;
      if (weekSum > 0) week.activeProjects += 1;
    }
  }

  let totalCommits = 0;
  let peakDay: TrendDay | null = null;
  for (const day of days) {
    totalCommits += day.commits;
    if (day.commits > 0 && (peakDay === null || day.commits > peakDay.commits)) peakDay = day;
  }
  return { days, weeks, totalCommits, peakDay, reposCounted };
}
