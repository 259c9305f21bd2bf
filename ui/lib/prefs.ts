// Page-wide preferences kept in local storage. Keys this page does not know stay in the record
// and are written back unchanged.
import { useSyncExternalStore } from 'react';
import { storageKeys, windowEvents } from './storageKeys';

export const DATE_FORMATS = ['relative', 'dmy', 'ymd', 'weekday'] as const;
export type DateFormat = (typeof DATE_FORMATS)[number];

export interface Prefs {
  dateFormat: DateFormat | string;
  autoScan: boolean;
  [key: string]: unknown;
}

const DEFAULTS: Prefs = { dateFormat: 'relative', autoScan: false };

function readStored(fallback: Prefs): Prefs {
  let raw: string | null;
  try {
    raw = localStorage.getItem(storageKeys.prefs);
  } catch {
    return fallback;
  }
  if (raw === null) return { ...DEFAULTS };
  try {
    const value: unknown = JSON.parse(raw);
    if (value && typeof value === 'object' && !Array.isArray(value)) return { ...DEFAULTS, ...value } as Prefs;
  } catch {
    // unparsable: defaults
  }
  return { ...DEFAULTS };
}

let cached: Prefs = readStored({ ...DEFAULTS });
const subscribers = new Set<() => void>();

function reread() {
  cached = readStored(cached);
  for (const notify of subscribers) notify();
}

if (typeof window !== 'undefined') {
  window.addEventListener(windowEvents.prefs, reread);
  window.addEventListener('storage', (event) => {
    if (event.key === null || event.key === storageKeys.prefs) reread();
  });
}

export function getPrefs(): Prefs {
  return cached;
}

/** Merges the given keys into the record, stores it and tells every listener. */
export function updatePrefs(patch: Partial<Prefs>): Prefs {
  cached = { ...cached, ...patch };
  try {
    localStorage.setItem(storageKeys.prefs, JSON.stringify(cached));
  } catch {
    // not stored: stays in effect for this page only
  }
  try {
    window.dispatchEvent(new Event(windowEvents.prefs));
  } catch {
    // nobody to tell
  }
  return cached;
}

function subscribe(notify: () => void) {
  subscribers.add(notify);
  return () => void subscribers.delete(notify);
}

export function usePrefs(): [Prefs, (patch: Partial<Prefs>) => Prefs] {
  return [useSyncExternalStore(subscribe, getPrefs), updatePrefs];
}
