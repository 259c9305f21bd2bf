import { startTransition, useEffect, useRef, useState } from 'react';
import { scrollParent } from '../../lib/scrollParent';
import { NEAR_MARGIN, firstScreenCount } from './firstScreen';

const STEP = 50;

const firstScreen = () => firstScreenCount(typeof window === 'undefined' ? 0 : window.innerHeight);

/**
 * How many items of a long list to draw: the first screen at once, then another step whenever
 * the marker placed after the drawn items comes near the visible area. A thousand projects then
 * cost only the rows one has scrolled to, and typing in the search never waits for the rest.
 * Starts again from the first screen whenever `list` changes. Without IntersectionObserver
 * every item is drawn.
 */
export function useProgressiveCount(list: readonly unknown[]) {
  const [state, setState] = useState(() => ({ list, shown: firstScreen() }));
  const marker = useRef<HTMLDivElement>(null);
  let shown = state.shown;
  if (state.list !== list) {
    shown = firstScreen();
    setState({ list, shown });
  }
  const total = list.length;
  const observable = typeof IntersectionObserver !== 'undefined';
  const scroller = useRef<Element | null | undefined>(undefined);
  useEffect(() => {
    const node = marker.current;
    if (!node || !observable || shown >= total) return;
    // The margin has to count from the area that scrolls: measured from the window, a marker
    // below a scrolling box is cut off by that box and never comes near before it is in sight.
    if (scroller.current === undefined) scroller.current = scrollParent(node);
    // A new observer for every step reports at once whether the marker is still near.
    const observer = new IntersectionObserver(
      (entries) => {
        if (!entries.some((e) => e.isIntersecting)) return;
        observer.disconnect();
        startTransition(() => setState((s) => (s.list === list ? { list, shown: s.shown + STEP } : s)));
      },
      { root: scroller.current, rootMargin: `${NEAR_MARGIN}px 0px` },
    );
    observer.observe(node);
    return () => observer.disconnect();
  }, [list, shown, total, observable]);
  return { count: observable ? Math.min(shown, total) : total, marker };
}
