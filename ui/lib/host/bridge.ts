// The bridge client: the one place that calls the object the host installs before the page's
// scripts. Loaded on first use, so the page's start never waits for it.

export interface ZelvaroBridge {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
}

declare global {
  interface Window {
    __ZELVARO__?: ZelvaroBridge;
  }
}

function bridge(): ZelvaroBridge {
  const b = window.__ZELVARO__;
  if (!b) throw new Error('host bridge missing');
  return b;
}

/** Calls a host command; rejects with the host's error text as it came. */
export function call(command: string, args: Record<string, unknown>): Promise<unknown> {
  return bridge().invoke(command, args);
}

/** Registers a host event listener; resolves to its remover once the host has it. */
export async function listen(event: string, handler: (payload: unknown) => void): Promise<() => void> {
  const unlisten = await bridge().listen(event, handler);
  return typeof unlisten === 'function' ? unlisten : () => {};
}
