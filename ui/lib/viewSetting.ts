import { useCallback, useState } from 'react';

function readSetting<T>(key: string, fallback: T): T {
  try {
    const raw = localStorage.getItem(key);
    if (raw === null) return fallback;
    return JSON.parse(raw) as T;
  } catch {
    return fallback;
  }
}

/**
 * A view setting kept in local storage as JSON. Each component instance holds its own copy;
 * a value that is absent or does not parse gives the default; a failed write is ignored.
 */
export function useStoredSetting<T>(key: string, fallback: T): [T, (value: T) => void] {
  const [value, setValue] = useState<T>(() => readSetting(key, fallback));
  const update = useCallback(
    (next: T) => {
      setValue(next);
      try {
        localStorage.setItem(key, JSON.stringify(next));
      } catch {
        // kept for this view only
      }
    },
    [key],
  );
  return [value, update];
}
