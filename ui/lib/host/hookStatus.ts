// The page-wide assistant-hook status: loaded on first use, replaced by every refresh, never
// cleared. Every change is announced with a window event so all users of it follow.
import { useCallback, useEffect, useState } from 'react';
import { hookStatus, installHook, uninstallHook } from './client';
import type { HookStatus } from './types';
import { windowEvents } from '../storageKeys';

export const HOOK_STATUS_EVENT = windowEvents.hookStatus;

export type HookStatusView = HookStatus | null | 'loading';

let loaded = false;
let current: HookStatus | null = null;

function view(): HookStatusView {
  return loaded ? current : 'loading';
}

export async function refreshHookStatus(): Promise<void> {
  const value = await hookStatus();
  current = value;
  loaded = true;
  try {
    window.dispatchEvent(new Event(HOOK_STATUS_EVENT));
  } catch {
    // nobody to tell
  }
}

export interface HookStatusAccess {
  status: HookStatusView;
  busy: boolean;
  refresh(): void;
  install(): Promise<string>;
  uninstall(): Promise<string>;
}

export function useHookStatus(): HookStatusAccess {
  const [status, setStatus] = useState<HookStatusView>(view);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    let alive = true;
    const reread = () => {
      if (alive) setStatus(view());
    };
    window.addEventListener(HOOK_STATUS_EVENT, reread);
    if (!loaded) void refreshHookStatus().then(reread);
    else reread();
    return () => {
      alive = false;
      window.removeEventListener(HOOK_STATUS_EVENT, reread);
    };
  }, []);

  const run = useCallback(async (action: () => Promise<string>) => {
    setBusy(true);
    try {
      const message = await action();
      await refreshHookStatus();
      return message;
    } finally {
      setBusy(false);
    }
  }, []);

  const install = useCallback(() => run(installHook), [run]);
  const uninstall = useCallback(() => run(uninstallHook), [run]);
  const refresh = useCallback(() => void refreshHookStatus(), []);

  return { status, busy, refresh, install, uninstall };
}
