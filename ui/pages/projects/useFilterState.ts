import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigationType, useSearchParams } from 'react-router';
import { readFilters, writeFilters, type FilterState } from './filters';

export interface FilterControls {
  /** The state in force: the address's filters with the search text as typed. */
  state: FilterState;
  update: (change: Partial<FilterState>) => void;
  clear: () => void;
  /** Writes a search text still waiting for the address at once (before leaving the list by a key, which makes no click). */
  flush: () => void;
}

/** Runs `run` once, after the next frame has been drawn (or after a short while without frames). */
function afterNextPaint(run: () => void): () => void {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    cancel();
    run();
  };
  let timer: ReturnType<typeof setTimeout> | undefined;
  let frame: number | undefined;
  if (typeof requestAnimationFrame === 'function') {
    frame = requestAnimationFrame(() => {
      frame = undefined;
      timer = setTimeout(once, 0);
    });
  }
  const fallback = setTimeout(once, 200);
  function cancel() {
    done = true;
    if (frame !== undefined) cancelAnimationFrame(frame);
    if (timer !== undefined) clearTimeout(timer);
    clearTimeout(fallback);
  }
  return cancel;
}

/**
 * The filter state kept in the address. Changes replace the current history entry. The search
 * text is also held here so that typing never waits for the router's deferred update; it follows
 * the address again whenever the address changes by anything but our own replacing.
 *
 * A typed text reaches the address only after the narrowed list has been drawn: writing the
 * address costs about as much as drawing the list, and a keystroke should show its result first.
 * A click anywhere writes it at once, before whatever the click does; it is dropped if the page
 * has moved to another entry of the history in between by other means.
 */
export function useFilterState(): FilterControls {
  const [params, setParams] = useSearchParams();
  const location = useLocation();
  const navigationType = useNavigationType();
  const fromAddress = useMemo(() => readFilters(params), [params]);

  const [text, setText] = useState(fromAddress.query);
  const [seenKey, setSeenKey] = useState(location.key);
  if (location.key !== seenKey) {
    setSeenKey(location.key);
    if (navigationType !== 'REPLACE') setText(fromAddress.query);
  }

  // The same state object while the values stay the same: the address catching up with what was
  // typed then changes nothing below.
  const { status, cat, quick, sort } = fromAddress;
  const state = useMemo(() => ({ query: text, status, cat, quick, sort }), [text, status, cat, quick, sort]);

  // What the callbacks need, kept current without making them change: the toolbar's selects and
  // the rows then need not draw again at a keystroke.
  const current = useRef({ key: location.key, setParams, state });
  useLayoutEffect(() => {
    current.current = { key: location.key, setParams, state };
  }, [location.key, setParams, state]);
  const pending = useRef<{ params: URLSearchParams; key: string; entry: unknown; cancel: () => void } | null>(null);
  const drop = useCallback(() => {
    pending.current?.cancel();
    pending.current = null;
  }, []);
  const flush = useCallback(() => {
    const write = pending.current;
    drop();
    // Still on the same entry: the router's own view of it (which follows a navigation only once
    // the new page is drawn) and the browser's.
    if (write && write.key === current.current.key && window.history.state === write.entry) {
      current.current.setParams(write.params, { replace: true });
    }
  }, [drop]);
  useEffect(() => drop, [drop]);

  const update = useCallback(
    (change: Partial<FilterState>) => {
      const { key, setParams, state } = current.current;
      const next = writeFilters({ ...state, ...change });
      if (change.query !== undefined) setText(change.query);
      if (Object.keys(change).length === 1 && change.query !== undefined) {
        if (pending.current) {
          pending.current.params = next;
          return;
        }
        // A click anywhere (a link out of the list included) writes the text first.
        const onClick = () => flush();
        document.addEventListener('click', onClick, true);
        const cancelWait = afterNextPaint(flush);
        const cancel = () => {
          cancelWait();
          document.removeEventListener('click', onClick, true);
        };
        pending.current = { params: next, key, entry: window.history.state, cancel };
        return;
      }
      drop();
      setParams(next, { replace: true });
    },
    [flush, drop],
  );

  const clear = useCallback(() => {
    drop();
    setText('');
    current.current.setParams(new URLSearchParams(), { replace: true });
  }, [drop]);

  return { state, update, clear, flush };
}
