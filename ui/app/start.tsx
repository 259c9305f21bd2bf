// Start of the page script: error reporting, one-time storage clean-up, mount, and the render
// watchdog that reloads a page that stayed blank.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import { reportPageAlive } from '../lib/host';
import { bootText } from '../lib/strings';
import { App } from './App';
import { ErrorBoundary } from './boot/ErrorBoundary';
import { cleanupTerminalHeights } from './boot/cleanup';
import { showMountFailure } from './boot/mountFailure';
import { installGlobalReporting, mountFailureReport, reportFrontendError } from './boot/reporting';
import { RENDER_WATCHDOG_MS, checkRender } from './boot/watchdog';

export function startPage(): void {
  const startedAt = performance.now();
  installGlobalReporting();
  cleanupTerminalHeights(() => localStorage);

  let root: HTMLElement | null = null;
  try {
    root = document.getElementById('root');
    if (!root) throw new Error(bootText.rootMissing);
    createRoot(root).render(
      <StrictMode>
        <ErrorBoundary>
          <BrowserRouter>
            <App />
          </BrowserRouter>
        </ErrorBoundary>
      </StrictMode>,
    );
    void reportPageAlive('render-called');
  } catch (error) {
    void reportFrontendError(mountFailureReport(error));
    if (root) showMountFailure(root);
  }

  const wait = Math.max(0, RENDER_WATCHDOG_MS - (performance.now() - startedAt));
  setTimeout(() => {
    void checkRender({
      document,
      session: () => sessionStorage,
      reload: () => location.reload(),
      report: reportFrontendError,
      alive: (stage) => void reportPageAlive(stage),
    });
  }, wait);
}
