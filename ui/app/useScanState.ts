// The root component's state: the loaded document, the start-up load, and scans with their progress.
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  clearCache,
  errorText,
  isDesktop,
  onScanProgress,
  readProjects,
  runScan,
  scanCacheExists,
  type ProjectsDocument,
  type ScanOutcome,
  type ScanProgress,
  type ScanResult,
} from '../lib/host';
import { getPrefs } from '../lib/prefs';
import { shellText as t } from '../lib/strings';
import { projectCount } from './documentLine';

export interface ScanState {
  data: ProjectsDocument | null;
  loading: boolean;
  error: string | null;
  verified: boolean;
  scanning: boolean;
  progress: ScanProgress | null;
  lastScan: ScanResult | null;
  refresh: () => Promise<void>;
  clearAndRescan: () => Promise<void>;
}

export function useScanState(): ScanState {
  const [data, setData] = useState<ProjectsDocument | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [verified, setVerified] = useState(false);
  const [scanning, setScanning] = useState(false);
  const [progress, setProgress] = useState<ScanProgress | null>(null);
  const [lastScan, setLastScan] = useState<ScanResult | null>(null);
  const alive = useRef(true);
  const running = useRef<Promise<void> | null>(null);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const applyOutcome = useCallback(({ result, data: doc }: ScanOutcome) => {
    setLastScan(result);
    setData(doc);
    setVerified(result.ok === true);
    if (result.ok !== true) setError(result.message || t.scanFailed);
  }, []);

  const applyFailure = useCallback((e: unknown) => {
    setError(errorText(e));
    setVerified(false);
  }, []);

  // One scan at a time. A scan asked for while one runs starts when that one has ended, so a
  // root saved meanwhile is still scanned.
  const scan = useCallback(
    async (resetProgress: boolean) => {
      while (running.current) await running.current;
      const run = (async () => {
        setScanning(true);
        if (resetProgress) setProgress(null);
        try {
          const outcome = await runScan();
          if (alive.current) applyOutcome(outcome);
        } catch (e) {
          if (alive.current) applyFailure(e);
        } finally {
          if (alive.current) {
            setScanning(false);
            if (resetProgress) setProgress(null);
          }
        }
      })();
      running.current = run;
      try {
        await run;
      } finally {
        running.current = null;
      }
    },
    [applyOutcome, applyFailure],
  );

  const refresh = useCallback(async () => {
    if (!isDesktop()) return;
    setError(null);
    await scan(true);
  }, [scan]);

  const clearAndRescan = useCallback(async () => {
    if (!isDesktop()) return;
    try {
      await clearCache();
    } catch {
      // the scan below replaces the cache anyway
    }
    if (!alive.current) return;
    setData(null);
    setVerified(false);
    setLastScan(null);
    await refresh();
  }, [refresh]);

  useEffect(() => {
    let current = true;
    const load = async () => {
      setLoading(true);
      setError(null);
      if (!isDesktop()) {
        try {
          const doc = await readProjects();
          if (!current) return;
          setData(doc);
          setVerified(true);
        } catch (e) {
          if (current) setError(errorText(e));
        }
        if (current) setLoading(false);
        return;
      }
      let doc: ProjectsDocument | null = null;
      try {
        doc = await readProjects();
      } catch {
        // nothing cached yet: the setup screen follows
      }
      if (!current) return;
      if (doc) setData(doc);
      if (getPrefs().autoScan === true) {
        setLoading(false);
        await scan(false);
        return;
      }
      const cached = await scanCacheExists();
      if (!current) return;
      setVerified(projectCount(doc) > 0 && cached);
      setLoading(false);
    };
    void load();
    return () => {
      current = false;
    };
  }, [scan]);

  useEffect(() => {
    if (!isDesktop()) return;
    let current = true;
    let off: (() => void) | null = null;
    void onScanProgress((payload) => {
      if (current) setProgress(payload);
    }).then((unlisten) => {
      if (current) off = unlisten;
      else unlisten();
    });
    return () => {
      current = false;
      off?.();
    };
  }, []);

  return { data, loading, error, verified, scanning, progress, lastScan, refresh, clearAndRescan };
}
