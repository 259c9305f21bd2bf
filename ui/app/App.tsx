import { useCallback, useMemo, useState } from 'react';
import { PageLayout } from '../components/layout/PageLayout';
import { isDesktop } from '../lib/host';
import { ScanContext, type ScanContextValue } from '../lib/scanContext';
import { shellText as t } from '../lib/strings';
import { SettingsDialog } from '../pages/settings/SettingsDialog';
import { SetupScreen } from '../pages/setup/SetupScreen';
import { AppRoutes } from './AppRoutes';
import { projectCount } from './documentLine';
import { LoadErrorScreen, LoadingScreen } from './screens';
import { useScanState } from './useScanState';

export type Screen = 'loading' | 'setup' | 'load-error' | 'routes';

/** Which screen the page shows; the first rule that holds wins. */
export function selectScreen(s: {
  desktop: boolean;
  loading: boolean;
  hasData: boolean;
  projects: number;
  verified: boolean;
  scanning: boolean;
}): Screen {
  if (s.loading && !s.hasData) return 'loading';
  if (s.desktop && (!s.hasData || s.projects === 0 || (!s.verified && !s.scanning))) return 'setup';
  if (!s.hasData) return 'load-error';
  return 'routes';
}

/** The page's root: owns the document and the scan state and picks the screen. */
export function App() {
  const state = useScanState();
  const [settingsOpen, setSettingsOpen] = useState(false);
  const desktop = isDesktop();
  const openSettings = useCallback(() => setSettingsOpen(true), []);
  const closeSettings = useCallback(() => setSettingsOpen(false), []);

  const context = useMemo<ScanContextValue>(
    () => ({
      isDesktop: desktop,
      scanning: state.scanning,
      progress: state.progress,
      lastScan: state.lastScan,
      refresh: state.refresh,
      clearAndRescan: state.clearAndRescan,
      openSettings,
    }),
    [desktop, state.scanning, state.progress, state.lastScan, state.refresh, state.clearAndRescan, openSettings],
  );

  const screen = selectScreen({
    desktop,
    loading: state.loading,
    hasData: state.data !== null,
    projects: projectCount(state.data),
    verified: state.verified,
    scanning: state.scanning,
  });

  return (
    <ScanContext.Provider value={context}>
      <div className="h-full">
        {screen === 'loading' && <LoadingScreen />}
        {screen === 'setup' && (
          <PageLayout title={t.appName}>
            <SetupScreen
              scanning={state.scanning}
              onScan={state.refresh}
              message={state.error || state.lastScan?.message || null}
            />
          </PageLayout>
        )}
        {screen === 'load-error' && <LoadErrorScreen error={state.error} />}
        {screen === 'routes' && state.data && <AppRoutes data={state.data} />}
      </div>
      {screen !== 'loading' && <SettingsDialog open={settingsOpen} onClose={closeSettings} onSaved={state.refresh} />}
    </ScanContext.Provider>
  );
}
