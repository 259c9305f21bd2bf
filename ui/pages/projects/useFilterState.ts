import { useCallback, useMemo, useState } from 'react';
import { useLocation, useNavigationType, useSearchParams } from 'react-router';
import { readFilters, writeFilters, type FilterState } from './filters';

export interface FilterControls {
  /** The state in force: the address's filters with the search text as typed. */
  state: FilterState;
  update: (change: Partial<FilterState>) => void;
  clear: () => void;
}

/**
 * The filter state kept in the address. Changes replace the current history entry. The search
 * text is also held here so that typing never waits for the router's deferred update; it follows
 * the address again whenever the address changes by anything but our own replacing.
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
  const update = useCallback(
    (change: Partial<FilterState>) => {
      if (change.query !== undefined) setText(change.query);
      setParams(writeFilters({ ...state, ...change }), { replace: true });
    },
    [state, setParams],
  );

  const clear = useCallback(() => {
    setText('');
    setParams(new URLSearchParams(), { replace: true });
  }, [setParams]);

  return { state, update, clear };
}
