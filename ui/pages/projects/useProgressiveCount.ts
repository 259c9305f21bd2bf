import { startTransition, useEffect, useRef, useState } from 'react';

export const FIRST_ROWS = 50;
const STEP = 50;

/**
 * How many items of a long list to draw: the first screen at once, then another step whenever
 * the marker placed after the drawn items comes near the visible area. A thousand projects then
 * cost only the rows one has scrolled to, and typing in the search never waits for the rest.
 * Starts again from the first screen whenever `list` changes. Without IntersectionObserver
 * every item is drawn.
 */
export function useProgressiveCount(list: readonly unknown[]) {
  const [state, setState] = useState({ list, shown: FIRST_ROWS });
  const marker = useRef<HTMLDivElement>(null);
  let shown = state.shown;
  if (state.list !== list) {
    setState({ list, shown: FIRST_ROWS });
    shown = FIRST_ROWS;
  }
  const total = list.length;
  const observable = typeof IntersectionObserver !== 'undefined';
  useEffect(() => {
    const node = marker.current;
    if (!node || !observable || shown >= total) return;
    // A new observer for every step reports at once whether the marker is still near.
    const observer = new IntersectionObserver(
      (entries) => {
        if (!entries.some((e) => e.isIntersecting)) return;
        observer.disconnect();
        startTransition(() => setState((s) => (s.list === list ? { list, shown: s.shown + STEP } : s)));
      },
      { rootMargin: '600px 0px' },
    );
    observer.observe(node);
    return () => observer.disconnect();
  }, [list, shown, total, observable]);
  return { count: observable ? Math.min(shown, total) : total, marker };
}
