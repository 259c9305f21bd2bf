// The activity journal as a page holds it: loaded when the page opens, again on every
// `activity-changed` while it is open, and whenever the page asks. Loads never overlap: a
// request made while one runs is dropped, and the previous entries stay on screen meanwhile.
import { useCallback, useEffect, useRef, useState } from 'react';
import { listActivity, onActivityChanged, type ActivityEntry } from '../../lib/host';
import { FEED_LIMIT } from './feed';

export interface Journal {
  /** null until the first load has answered. */
  entries: ActivityEntry[] | null;
  loading: boolean;
  load: () => void;
}

export function useJournal(onLoaded?: (entries: ActivityEntry[]) => void): Journal {
  const [entries, setEntries] = useState<ActivityEntry[] | null>(null);
  const [loading, setLoading] = useState(false);
  const running = useRef(false);
  const alive = useRef(true);
  const loadedCallback = useRef(onLoaded);

  useEffect(() => {
    loadedCallback.current = onLoaded;
  });

  const load = useCallback(() => {
    if (running.current) return;
    running.current = true;
    setLoading(true);
    void listActivity({ limit: FEED_LIMIT })
      .then((list) => {
        if (!alive.current) return;
        setEntries(list);
        loadedCallback.current?.(list);
      })
      .finally(() => {
        running.current = false;
        if (alive.current) setLoading(false);
      });
  }, []);

  useEffect(() => {
    alive.current = true;
    let unsubscribe: (() => void) | null = null;
    let closed = false;
    load();
    void onActivityChanged(load).then((stop) => {
      if (closed) stop();
      else unsubscribe = stop;
    });
    return () => {
      closed = true;
      alive.current = false;
      unsubscribe?.();
    };
  }, [load]);

  return { entries, loading, load };
}
