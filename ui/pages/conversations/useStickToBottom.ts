import { useCallback, useLayoutEffect, useRef } from 'react';

const NEAR_BOTTOM = 48;

/**
 * Keeps a scrolling list at its end: after its number of entries changes it follows the end when
 * it was near it; whenever `showing` changes it jumps to the end.
 */
export function useStickToBottom<T extends HTMLElement>(count: number, showing: string) {
  const ref = useRef<T>(null);
  const near = useRef(true);
  const lastCount = useRef(count);

  const onScroll = useCallback(() => {
    const el = ref.current;
    if (el) near.current = el.scrollHeight - el.scrollTop - el.clientHeight < NEAR_BOTTOM;
  }, []);

  useLayoutEffect(() => {
    const el = ref.current;
    if (el) el.scrollTop = el.scrollHeight;
    near.current = true;
  }, [showing]);

  useLayoutEffect(() => {
    if (lastCount.current === count) return;
    lastCount.current = count;
    const el = ref.current;
    if (el && near.current) el.scrollTop = el.scrollHeight;
  }, [count]);

  return { ref, onScroll };
}
