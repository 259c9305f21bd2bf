import { afterEach, describe, expect, it } from 'vitest';
import { compactNumber, dayMonth, formatDate, quietColor, quietDays, relativeDay, relativeTime } from './format';
import { updatePrefs } from './prefs';

const MIN = 60_000;
const HOUR = 60 * MIN;
const DAY = 24 * HOUR;
// Noon local time, 5 March 2026 (a Thursday).
const now = new Date(2026, 2, 5, 12, 0, 0).getTime();
const ago = (ms: number) => new Date(now - ms).toISOString();

describe('relative day text', () => {
  it.each([
    ['tomorrow', ago(-DAY), 'hozirgina'],
    ['59 minutes ago', ago(59 * MIN), 'hozirgina'],
    ['one hour ago', ago(HOUR), '1 soat oldin'],
    ['23 hours ago', ago(23 * HOUR), '23 soat oldin'],
    ['one day ago', ago(DAY), 'kecha'],
    ['6 days ago', ago(6 * DAY), '6 kun oldin'],
    ['7 days ago', ago(7 * DAY), '1 hafta oldin'],
    ['29 days ago', ago(29 * DAY), '4 hafta oldin'],
    ['45 days ago', ago(45 * DAY), '1 oy oldin'],
    ['364 days ago', ago(364 * DAY), '12 oy oldin'],
    ['400 days ago', ago(400 * DAY), '1 yil oldin'],
    ['800 days ago', ago(800 * DAY), '2 yil oldin'],
    ['empty', '', '—'],
    ['null', null, '—'],
    ['not a date', 'kecha', '—'],
  ])('%s', (_name, text, expected) => {
    expect(relativeDay(text, now)).toBe(expected);
  });
});

describe('relative time text', () => {
  it.each([
    ['null', null, '—'],
    ['NaN', Number.NaN, '—'],
    ['infinity', Number.POSITIVE_INFINITY, '—'],
    ['the future', now + HOUR, 'hozirgina'],
    ['9 seconds', now - 9_000, 'hozirgina'],
    ['10 seconds', now - 10_000, '10 soniya oldin'],
    ['59 minutes', now - 59 * MIN, '59 daqiqa oldin'],
    ['one hour, no singular form', now - HOUR, '1 soat oldin'],
    ['23 hours', now - 23 * HOUR - 59 * MIN, '23 soat oldin'],
    ['one day', now - DAY, '1 kun oldin'],
    ['45 days', now - 45 * DAY, '1 oy oldin'],
    ['400 days', now - 400 * DAY, '1 yil oldin'],
  ])('%s', (_name, ms, expected) => {
    expect(relativeTime(ms, now)).toBe(expected);
  });
});

describe('compact number', () => {
  it.each([
    [null, '—'],
    [Number.NaN, '—'],
    [0, '0'],
    [999, '999'],
    [1000, '1.0k'],
    [1500, '1.5k'],
    [9999, '10.0k'],
    [10_000, '10k'],
    [12_345, '12k'],
    [999_950, '1000k'],
    [1_000_000, '1.0M'],
    [2_500_000, '2.5M'],
  ])('%s gives %s', (value, expected) => {
    expect(compactNumber(value)).toBe(expected);
  });
});

describe('dates', () => {
  afterEach(() => {
    updatePrefs({ dateFormat: 'relative' });
  });
  // 2 March 2026 02:00 local time is still 1 March in UTC: days follow the local calendar.
  const early = new Date(2026, 2, 2, 2, 0).toISOString();

  it.each([
    ['dmy', '02.03.2026'],
    ['ymd', '2026-03-02'],
    ['weekday', 'Dushanba, 02.03.2026'],
    ['relative', '3 kun oldin'],
  ])('format %s', (format, expected) => {
    expect(formatDate(early, format, now)).toBe(expected);
  });

  it.each([
    ['ymd', '2026-03-02'],
    ['weekday', 'Dushanba, 02.03.2026'],
    ['something-else', '02.03.2026'],
  ])('without a format the stored preference %s decides', (format, expected) => {
    updatePrefs({ dateFormat: format });
    expect(formatDate(early, undefined, now)).toBe(expected);
  });

  it('unusable dates give a dash', () => {
    expect(formatDate('', 'dmy')).toBe('—');
    expect(formatDate(undefined, 'ymd')).toBe('—');
    expect(formatDate('31.02.2026', 'dmy')).toBe('—');
  });

  it('day and month', () => {
    expect(dayMonth(new Date(2026, 0, 9, 8).getTime())).toBe('09.01');
    expect(dayMonth(null)).toBe('—');
  });
});

describe('quietness', () => {
  it.each([
    [null, 'text-faint', '—'],
    [0, 'text-green', 'bugun'],
    [1, 'text-green', '1 kun'],
    [6, 'text-green', '6 kun'],
    [7, 'text-amber-600', '7 kun'],
    [29, 'text-amber-600', '29 kun'],
    [30, 'text-red', '30 kun'],
  ])('%s days', (days, color, text) => {
    expect(quietColor(days)).toBe(color);
    expect(quietDays(days)).toBe(text);
  });
});
