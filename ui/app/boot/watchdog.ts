// The render watchdog: a page whose root is still empty some seconds after start is reloaded,
// at most twice per window session; after that the host's own watchdog takes over.
import { storageKeys } from '../../lib/storageKeys';
import { bootText, fill } from '../../lib/strings';

export const RENDER_WATCHDOG_MS = 9000;
const MAX_RELOADS = 2;
// A report must not hold a reload back for long.
const REPORT_WAIT_MS = 1000;

export interface WatchdogEnv {
  document: Document;
  session: () => Storage;
  reload: () => void;
  report: (text: string) => Promise<void>;
  alive: (stage: string) => void;
}

export async function checkRender(env: WatchdogEnv): Promise<void> {
  try {
    const root = env.document.getElementById('root');
    const blank = root === null || root.firstElementChild === null;
    const session = env.session();
    if (!blank) {
      session.removeItem(storageKeys.reloadCount);
      env.alive('mounted');
      return;
    }
    const stored = Number.parseInt(session.getItem(storageKeys.reloadCount) ?? '', 10);
    const count = Number.isFinite(stored) && stored > 0 ? stored : 0;
    if (count >= MAX_RELOADS) return;
    const attempt = count + 1;
    session.setItem(storageKeys.reloadCount, String(attempt));
    await Promise.race([
      env.report(fill(bootText.watchdogReload, { attempt })),
      new Promise((resolve) => setTimeout(resolve, REPORT_WAIT_MS)),
    ]);
    env.reload();
  } catch {
    // the watchdog never disturbs the page
  }
}
