// The light/dark theme: stored as plain text, applied as the `dark` class on the root element.
import { useCallback, useEffect, useState } from 'react';
import { storageKeys, windowEvents } from './storageKeys';

export type Theme = 'light' | 'dark';

// What this page last set, for when storage cannot be read.
let lastSet: Theme | null = null;

export function readTheme(): Theme {
  if (typeof window === 'undefined') return 'dark';
  try {
    const stored = localStorage.getItem(storageKeys.theme);
    return stored === 'light' ? 'light' : 'dark';
  } catch {
    return lastSet ?? 'dark';
  }
}

export function applyTheme(theme: Theme): void {
  document.documentElement.classList.toggle('dark', theme === 'dark');
}

export function useTheme(): { theme: Theme; setTheme: (theme: Theme) => void; toggle: () => void } {
  const [theme, setState] = useState<Theme>(readTheme);

  useEffect(() => {
    const reread = () => {
      const current = readTheme();
      setState(current);
      applyTheme(current);
    };
    reread();
    window.addEventListener(windowEvents.theme, reread);
    window.addEventListener('storage', reread);
    return () => {
      window.removeEventListener(windowEvents.theme, reread);
      window.removeEventListener('storage', reread);
    };
  }, []);

  const setTheme = useCallback((next: Theme) => {
    lastSet = next;
    setState(next);
    try {
      localStorage.setItem(storageKeys.theme, next);
    } catch {
      // not stored
    }
    applyTheme(next);
    try {
      window.dispatchEvent(new Event(windowEvents.theme));
    } catch {
      // nobody to tell
    }
  }, []);

  const toggle = useCallback(() => setTheme(readTheme() === 'light' ? 'dark' : 'light'), [setTheme]);

  return { theme, setTheme, toggle };
}
