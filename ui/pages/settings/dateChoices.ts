import { formatDate } from '../../lib/format';
import type { DateFormat } from '../../lib/prefs';
import { fill } from '../../lib/strings';
import { settingsText as t } from './text';

// Samples are the moment the page script loaded, so the relative one reads "hozirgina".
const loadedAt = Date.now();
const sampleDate = new Date(loadedAt).toISOString();

const TEMPLATES: Record<DateFormat, string> = {
  relative: t.dateRelative,
  dmy: t.dateDmy,
  ymd: t.dateYmd,
  weekday: t.dateWeekday,
};

export const dateChoices: ReadonlyArray<{ value: DateFormat; label: string }> = (
  Object.keys(TEMPLATES) as DateFormat[]
).map((value) => ({
  value,
  label: fill(TEMPLATES[value], { sample: formatDate(sampleDate, value, loadedAt) }),
}));
