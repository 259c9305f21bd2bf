import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// The hook status is page-wide, so every test takes a fresh copy of the module.
async function freshModule() {
  vi.resetModules();
  return import('./hookStatus');
}

function fakeHost(installed: { value: boolean }, installAnswer: () => unknown) {
  const calls: string[] = [];
  window.__ZELVARO__ = {
    invoke: async (command) => {
      calls.push(command);
      if (command === 'hook_status') {
        return { installed: installed.value, node_ok: true, node_version: 'v20', settings_path: '/s', settings_broken: false };
      }
      if (command === 'install_hook') return installAnswer();
      throw `unknown command: ${command}`;
    },
    listen: async () => () => {},
  };
  return calls;
}

afterEach(() => {
  delete window.__ZELVARO__;
});

describe('hook status state', () => {
  let installed: { value: boolean };
  beforeEach(() => {
    installed = { value: false };
  });

  it('starts loading, loads once for components mounted later, and follows every refresh', async () => {
    const calls = fakeHost(installed, () => 'ok');
    const { useHookStatus, refreshHookStatus } = await freshModule();
    const first = renderHook(() => useHookStatus());
    expect(first.result.current.status).toBe('loading');
    await waitFor(() => expect(first.result.current.status).toMatchObject({ installed: false }));

    const second = renderHook(() => useHookStatus());
    expect(second.result.current.status).toMatchObject({ installed: false });

    installed.value = true;
    await act(() => refreshHookStatus());
    expect(first.result.current.status).toMatchObject({ installed: true });
    expect(second.result.current.status).toMatchObject({ installed: true });
    expect(calls.filter((c) => c === 'hook_status')).toHaveLength(2);
  });

  it('install is busy while it runs, yields the message and refreshes the state', async () => {
    let finish: ((message: string) => void) | undefined;
    fakeHost(installed, () => new Promise((resolve) => (finish = resolve)));
    const { useHookStatus } = await freshModule();
    const { result } = renderHook(() => useHookStatus());
    await waitFor(() => expect(result.current.status).toMatchObject({ installed: false }));

    let message: Promise<string>;
    act(() => {
      message = result.current.install();
    });
    expect(result.current.busy).toBe(true);
    await waitFor(() => expect(finish).toBeDefined());
    installed.value = true;
    await act(async () => {
      finish!("Hook o'rnatildi");
      await expect(message).resolves.toBe("Hook o'rnatildi");
    });
    expect(result.current.busy).toBe(false);
    expect(result.current.status).toMatchObject({ installed: true });
  });

  it('a failing install reaches the caller after busy is cleared and does not refresh', async () => {
    const calls = fakeHost(installed, () => Promise.reject('ruxsat yo\u2019q'));
    const { useHookStatus } = await freshModule();
    const { result } = renderHook(() => useHookStatus());
    await waitFor(() => expect(result.current.status).not.toBe('loading'));
    await act(async () => {
      await expect(result.current.install()).rejects.toBe('ruxsat yo\u2019q');
    });
    expect(result.current.busy).toBe(false);
    expect(calls.filter((c) => c === 'hook_status')).toHaveLength(1);
  });

  it('is null in a browser, which hides every hook control', async () => {
    const { useHookStatus } = await freshModule();
    const { result } = renderHook(() => useHookStatus());
    await waitFor(() => expect(result.current.status).toBeNull());
  });
});
