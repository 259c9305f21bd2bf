// Text formatters for dates, ages and numbers. They never fail: unusable input gives "—".
import { getPrefs, type DateFormat } from './prefs';
import { fill, formatText as t, weekdayNames } from './strings';

const DAY_MS = 86_400_000;
const HOUR_MS = 3_600_000;

function parse(text: string | null | undefined): Date | null {
  if (typeof text !== 'string' || text.trim() === '') return null;
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

const two = (n: number) => String(n).padStart(2, '0');
const dmy = (d: Date) => `${two(d.getDate())}.${two(d.getMonth() + 1)}.${d.getFullYear()}`;
const ymd = (d: Date) => `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;

function plural(n: number, one: string, many: string): string {
  return n === 1 ? one : fill(many, { n });
}

/** "hozirgina", "3 soat oldin", "kecha", "2 hafta oldin", ... counted in whole days from now. */
export function relativeDay(text: string | null | undefined, now = Date.now()): string {
  const date = parse(text);
  if (!date) return t.dash;
  const diff = now - date.getTime();
  const days = Math.floor(diff / DAY_MS);
  if (days <= 0) {
    const hours = Math.floor(diff / HOUR_MS);
    if (hours <= 0) return t.justNow;
    return plural(hours, t.oneHourAgo, t.hoursAgo);
  }
  if (days === 1) return t.yesterday;
  if (days < 7) return fill(t.daysAgo, { n: days });
  if (days < 30) return plural(Math.floor(days / 7), t.oneWeekAgo, t.weeksAgo);
  if (days < 365) return plural(Math.floor(days / 30), t.oneMonthAgo, t.monthsAgo);
  return plural(Math.floor(days / 365), t.oneYearAgo, t.yearsAgo);
}

/** Age of a millisecond time stamp; no singular forms. */
export function relativeTime(ms: number | null | undefined, now = Date.now()): string {
  if (ms == null || !Number.isFinite(ms)) return t.dash;
  const age = Math.max(0, now - ms);
  const seconds = Math.floor(age / 1000);
  if (seconds < 10) return t.justNow;
  if (seconds < 60) return fill(t.secondsAgo, { n: seconds });
  const minutes = Math.floor(seconds / 60);
  if (minutes < 60) return fill(t.minutesAgo, { n: minutes });
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return fill(t.hoursAgo, { n: hours });
  const days = Math.floor(hours / 24);
  if (days < 7) return fill(t.daysAgo, { n: days });
  if (days < 30) return fill(t.weeksAgo, { n: Math.floor(days / 7) });
  if (days < 365) return fill(t.monthsAgo, { n: Math.floor(days / 30) });
  return fill(t.yearsAgo, { n: Math.floor(days / 365) });
}

/** A date in the given format, or in the stored preference when none is given. */
export function formatDate(text: string | null | undefined, format?: DateFormat | string, now = Date.now()): string {
  const date = parse(text);
  if (!date) return t.dash;
  switch (format ?? getPrefs().dateFormat) {
    case 'relative':
      return relativeDay(text, now);
    case 'ymd':
      return ymd(date);
    case 'weekday':
      return `${weekdayNames[date.getDay()]}, ${dmy(date)}`;
    default:
      return dmy(date);
  }
}

/** "dd.mm" of a millisecond time stamp. */
export function dayMonth(ms: number | null | undefined): string {
  if (ms == null || !Number.isFinite(ms)) return t.dash;
  const date = new Date(ms);
  if (Number.isNaN(date.getTime())) return t.dash;
  return `${two(date.getDate())}.${two(date.getMonth() + 1)}`;
}

function oneDecimal(value: number): string {
  return (Math.round(value * 10) / 10).toFixed(1);
}

/** 950, 1.5k, 12k, 2.5M. */
export function compactNumber(value: number | null | undefined): string {
  if (value == null || !Number.isFinite(value)) return t.dash;
  if (value < 1000) return String(value);
  if (value < 1_000_000) {
    const k = value / 1000;
    return `${value < 10_000 ? oneDecimal(k) : String(Math.round(k))}k`;
  }
  return `${oneDecimal(value / 1_000_000)}M`;
}

/** Text colour class for how long a project has been quiet. */
export function quietColor(days: number | null | undefined): string {
  if (days == null || !Number.isFinite(days)) return 'text-faint';
  if (days < 7) return 'text-green';
  if (days < 30) return 'text-amber-600';
  return 'text-red';
}

export function quietDays(days: number | null | undefined): string {
  if (days == null || !Number.isFinite(days)) return t.dash;
  if (days === 0) return t.today;
  if (days === 1) return t.oneDay;
  return fill(t.days, { n: days });
}
