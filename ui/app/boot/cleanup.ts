import { storageKeys } from '../../lib/storageKeys';

/** Removes the stored terminal heights once per browser profile; a storage failure ends it silently. */
export function cleanupTerminalHeights(getStorage: () => Storage): void {
  try {
    const storage = getStorage();
    if (storage.getItem(storageKeys.terminalHeightCleanup) !== null) return;
    const doomed: string[] = [];
    for (let i = 0; i < storage.length; i++) {
      const key = storage.key(i);
      if (key?.startsWith(storageKeys.terminalHeightPrefix)) doomed.push(key);
    }
    for (const key of doomed) storage.removeItem(key);
    storage.setItem(storageKeys.terminalHeightCleanup, '1');
  } catch {
    // storage unavailable
  }
}
