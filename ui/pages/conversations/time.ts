import { relativeTime } from '../../lib/format';

/** Relative time of an entry time; an entry without a usable time shows "—". */
export function timeText(ms: number): string {
  return relativeTime(ms > 0 ? ms : null);
}
