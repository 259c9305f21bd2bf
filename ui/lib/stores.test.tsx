import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useStoredSetting } from './viewSetting';

async function freshPrefs() {
  vi.resetModules();
  return import('./prefs');
}

async function freshTheme() {
  vi.resetModules();
  return import('./theme');
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe('preferences store', () => {
  it.each([
    ['absent', null, { dateFormat: 'relative', autoScan: false }],
    ['unparsable', '{dateFormat', { dateFormat: 'relative', autoScan: false }],
    ['not an object', '[1,2]', { dateFormat: 'relative', autoScan: false }],
    ['partial', '{"autoScan":true}', { dateFormat: 'relative', autoScan: true }],
  ])('%s stored value gives %j', async (_name, stored, expected) => {
    if (stored !== null) localStorage.setItem('zelvaro-prefs', stored);
    const { getPrefs } = await freshPrefs();
    expect(getPrefs()).toEqual(expected);
  });

  it('keeps keys it does not know and tells listeners', async () => {
    localStorage.setItem('zelvaro-prefs', '{"dateFormat":"ymd","kelajak":{"x":1}}');
    const { updatePrefs, getPrefs } = await freshPrefs();
    const heard = vi.fn();
    window.addEventListener('zelvaro-prefs-changed', heard);
    const next = updatePrefs({ autoScan: true });
    window.removeEventListener('zelvaro-prefs-changed', heard);
    expect(next).toEqual({ dateFormat: 'ymd', autoScan: true, kelajak: { x: 1 } });
    expect(JSON.parse(localStorage.getItem('zelvaro-prefs')!)).toEqual(next);
    expect(getPrefs()).toEqual(next);
    expect(heard).toHaveBeenCalledOnce();
  });

  it('follows a change made in another window', async () => {
    const { usePrefs } = await freshPrefs();
    const { result } = renderHook(() => usePrefs());
    localStorage.setItem('zelvaro-prefs', '{"dateFormat":"weekday","autoScan":true}');
    act(() => {
      window.dispatchEvent(new StorageEvent('storage', { key: 'zelvaro-prefs' }));
    });
    expect(result.current[0]).toMatchObject({ dateFormat: 'weekday', autoScan: true });
  });

  it('a failed write is ignored and the change stays in effect', async () => {
    const { updatePrefs, getPrefs } = await freshPrefs();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(() => updatePrefs({ autoScan: true })).not.toThrow();
    expect(getPrefs().autoScan).toBe(true);
  });
});

describe('stored view settings', () => {
  it.each([
    ['absent', undefined, 'list'],
    ['stored', '"grid"', 'grid'],
    ['unparsable', 'grid', 'list'],
  ])('%s value', (_name, stored, expected) => {
    if (stored !== undefined) localStorage.setItem('projects-view', stored);
    const { result } = renderHook(() => useStoredSetting('projects-view', 'list'));
    expect(result.current[0]).toBe(expected);
  });

  it('writes changes as JSON, and each instance keeps its own copy', () => {
    const a = renderHook(() => useStoredSetting('sidebar-collapsed', false));
    const b = renderHook(() => useStoredSetting('sidebar-collapsed', false));
    act(() => a.result.current[1](true));
    expect(localStorage.getItem('sidebar-collapsed')).toBe('true');
    expect(a.result.current[0]).toBe(true);
    expect(b.result.current[0]).toBe(false);
  });

  it('unreadable and unwritable storage leaves the default and still updates the view', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    const { result } = renderHook(() => useStoredSetting('terminal-cols', 3));
    expect(result.current[0]).toBe(3);
    act(() => result.current[1](4));
    expect(result.current[0]).toBe(4);
  });
});

describe('theme store', () => {
  it.each([
    [null, 'dark'],
    ['light', 'light'],
    ['dark', 'dark'],
    ['blue', 'dark'],
    ['"light"', 'dark'],
  ])('stored %s reads as %s and is applied on start', async (stored, theme) => {
    if (stored !== null) localStorage.setItem('zelvaro-theme', stored);
    const { useTheme } = await freshTheme();
    const { result } = renderHook(() => useTheme());
    expect(result.current.theme).toBe(theme);
    expect(document.documentElement.classList.contains('dark')).toBe(theme === 'dark');
  });

  it('toggling stores the plain value, applies it, and tells other users', async () => {
    const { useTheme } = await freshTheme();
    const first = renderHook(() => useTheme());
    const second = renderHook(() => useTheme());
    act(() => first.result.current.toggle());
    expect(localStorage.getItem('zelvaro-theme')).toBe('light');
    expect(document.documentElement.classList.contains('dark')).toBe(false);
    expect(second.result.current.theme).toBe('light');
    act(() => second.result.current.toggle());
    expect(localStorage.getItem('zelvaro-theme')).toBe('dark');
    expect(first.result.current.theme).toBe('dark');
  });

  it('follows a change made in another window', async () => {
    const { useTheme } = await freshTheme();
    const { result } = renderHook(() => useTheme());
    localStorage.setItem('zelvaro-theme', 'light');
    act(() => {
      window.dispatchEvent(new StorageEvent('storage', { key: 'zelvaro-theme' }));
    });
    expect(result.current.theme).toBe('light');
    expect(document.documentElement.classList.contains('dark')).toBe(false);
  });
});
