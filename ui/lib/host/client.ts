// Host client: one operation per host command and event the page uses, each with a fixed
// behaviour in a plain browser and a fixed failure policy:
//  - the error reaches the caller (the user must see it),
//  - a neutral default replaces the answer (reads that only enrich a screen),
//  - the failure is swallowed (reports and fire-and-forget actions).
import { fill, hostText } from '../strings';
import type {
  ActivityEntry,
  AppSettings,
  HookStatus,
  ProjectsDocument,
  ScanOutcome,
  ScanProgress,
  ScanResult,
} from './types';

type BridgeClient = typeof import('./bridge');

let bridgeClient: Promise<BridgeClient> | undefined;
function loadBridge(): Promise<BridgeClient> {
  bridgeClient ??= import('./bridge');
  return bridgeClient;
}

const noop = () => {};

/** True exactly when the page runs inside the desktop host's window. */
export function isDesktop(): boolean {
  return typeof window !== 'undefined' && window.__ZELVARO__ != null;
}

/** Turns any failure into the text shown to the user: an error's message, else its text form. */
export function errorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  try {
    return String(error);
  } catch {
    return '?';
  }
}

async function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = await loadBridge();
  return (await bridge.call(command, args)) as T;
}

async function orDefault<T>(run: () => Promise<T>, fallback: T): Promise<T> {
  try {
    return await run();
  } catch {
    return fallback;
  }
}

async function swallow(run: () => Promise<unknown>): Promise<void> {
  try {
    await run();
  } catch {
    // best effort by design
  }
}

export async function readProjects(): Promise<ProjectsDocument> {
  if (!isDesktop()) {
    const res = await fetch('/projects.json', { cache: 'no-cache' });
    if (!res.ok) throw new Error(fill(hostText.projectsFetchFailed, { status: res.status }));
    return (await res.json()) as ProjectsDocument;
  }
  return invoke<ProjectsDocument>('read_projects');
}

/** Scans, then reads the fresh document (also after a scan that answered `ok` false). */
export async function runScan(): Promise<ScanOutcome> {
  if (!isDesktop()) throw new Error(hostText.scanDesktopOnly);
  const result = await invoke<ScanResult>('run_scan');
  const data = await invoke<ProjectsDocument>('read_projects');
  return { result, data };
}

export async function clearCache(): Promise<void> {
  if (!isDesktop()) return;
  await invoke('clear_cache');
}

export async function scanCacheExists(): Promise<boolean> {
  if (!isDesktop()) return false;
  return orDefault(async () => (await invoke<unknown>('scan_cache_exists')) === true, false);
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

export async function debugLogPath(): Promise<string> {
  if (!isDesktop()) return '';
  return orDefault(async () => text(await invoke('debug_log_path')), '');
}

export async function readDebugLog(): Promise<string> {
  if (!isDesktop()) return '';
  return orDefault(async () => text(await invoke('read_debug_log')), '');
}

export async function openDebugLog(): Promise<void> {
  if (!isDesktop()) return;
  await swallow(() => invoke('open_debug_log'));
}

export interface ActivityQuery {
  /** One project's name; null or absent asks for every project. */
  project?: string | null;
  limit: number;
}

export async function listActivity(query: ActivityQuery): Promise<ActivityEntry[]> {
  if (!isDesktop()) return [];
  const args: Record<string, unknown> = { limit: query.limit };
  if (query.project != null) args.project = query.project;
  return orDefault(async () => {
    const list = await invoke<unknown>('list_activity', args);
    return Array.isArray(list) ? (list as ActivityEntry[]) : [];
  }, []);
}

export async function hookStatus(): Promise<HookStatus | null> {
  if (!isDesktop()) return null;
  return orDefault(async () => (await invoke<HookStatus | null>('hook_status')) ?? null, null);
}

export async function installHook(): Promise<string> {
  if (!isDesktop()) throw new Error(hostText.desktopOnly);
  return text(await invoke('install_hook'));
}

export async function uninstallHook(): Promise<string> {
  if (!isDesktop()) throw new Error(hostText.desktopOnly);
  return text(await invoke('uninstall_hook'));
}

/** Never fails: a failed synchronisation yields its error text as the answer. */
export async function syncActivity(): Promise<string> {
  if (!isDesktop()) return '';
  try {
    return text(await invoke('sync_activity'));
  } catch (error) {
    return errorText(error);
  }
}

export async function getSettings(): Promise<AppSettings> {
  if (!isDesktop()) return { projects_root: '' };
  return invoke<AppSettings>('get_settings');
}

export async function setProjectsRoot(root: string): Promise<AppSettings> {
  if (!isDesktop()) throw new Error(hostText.settingsDesktopOnly);
  return invoke<AppSettings>('set_projects_root', { root });
}

export async function logFrontendError(message: string): Promise<void> {
  if (!isDesktop()) return;
  await swallow(() => invoke('log_frontend_error', { message }));
}

export async function reportPageAlive(stage: string, detail = ''): Promise<void> {
  if (!isDesktop()) return;
  await swallow(() => invoke('report_page_alive', { stage, detail }));
}

/** Native folder picker: the chosen path, or null when cancelled (always null in a browser). */
export async function pickFolder(): Promise<string | null> {
  if (!isDesktop()) return null;
  const chosen = await invoke<unknown>('dialog:open', {
    directory: true,
    multiple: false,
    title: hostText.pickFolderTitle,
  });
  return typeof chosen === 'string' ? chosen : null;
}

async function subscribe(event: string, handler: (payload: unknown) => void): Promise<() => void> {
  if (!isDesktop()) return noop;
  try {
    const bridge = await loadBridge();
    return await bridge.listen(event, handler);
  } catch {
    return noop;
  }
}

export function onScanProgress(callback: (progress: ScanProgress) => void): Promise<() => void> {
  return subscribe('scan-progress', (payload) => callback((payload ?? {}) as ScanProgress));
}

export function onActivityChanged(callback: () => void): Promise<() => void> {
  return subscribe('activity-changed', () => callback());
}
