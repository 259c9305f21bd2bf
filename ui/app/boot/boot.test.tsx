import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, removeFakeHost } from '../../lib/host/fakeHost';
import { ErrorBoundary } from './ErrorBoundary';
import { cleanupTerminalHeights } from './cleanup';
import { showMountFailure } from './mountFailure';
import { boundaryReport, describeFailure, errorEventDetail, mountFailureReport, reportLine } from './reporting';
import { checkRender, type WatchdogEnv } from './watchdog';

describe('report texts', () => {
  const err = new TypeError('x is undefined');
  err.stack = 'TypeError: x is undefined\n    at f (app.js:1:2)';
  const cyclic: Record<string, unknown> = {};
  cyclic.self = cyclic;

  it.each([
    ['an error', err, 'TypeError: x is undefined\nTypeError: x is undefined\n    at f (app.js:1:2)'],
    ['a text', 'plain', 'plain'],
    ['an object', { code: 7 }, '{"code":7}'],
    ['undefined', undefined, 'undefined'],
    ['a cyclic object', cyclic, '[object Object]'],
    ['a symbol', Symbol('s'), 'Symbol(s)'],
  ])('describes %s', (_name, value, expected) => {
    expect(describeFailure(value)).toBe(expected);
  });

  it('an error event without an error object names message, file and position', () => {
    const event = new ErrorEvent('error', { message: 'Script error.', filename: 'app.js', lineno: 3, colno: 9 });
    expect(errorEventDetail(event)).toBe('Script error. @ app.js:3:9');
  });

  it('report lines carry an ISO time with milliseconds', () => {
    expect(reportLine('window.onerror', 'd', new Date(Date.UTC(2026, 0, 2, 3, 4, 5, 6)))).toBe(
      '[2026-01-02T03:04:05.006Z] window.onerror d',
    );
  });

  it('boundary and mount reports', () => {
    expect(boundaryReport(err, '\n    at Broken')).toBe(
      `ErrorBoundary: TypeError: x is undefined\n${err.stack}\ncomponentStack:\n    at Broken`,
    );
    expect(mountFailureReport(err)).toBe(`mount-fail: ${err.stack}`);
    expect(mountFailureReport('no root')).toBe('mount-fail: no root');
  });
});

describe('terminal height clean-up', () => {
  beforeEach(() => localStorage.clear());

  it('removes every stored height once and marks it done', () => {
    localStorage.setItem('term-h:alpha', '300');
    localStorage.setItem('term-h:beta', 'null');
    localStorage.setItem('terminal-cols', '3');
    cleanupTerminalHeights(() => localStorage);
    expect(Object.keys({ ...localStorage }).sort()).toEqual(['term-h-cleanup-v146', 'terminal-cols']);
    expect(localStorage.getItem('term-h-cleanup-v146')).toBe('1');

    localStorage.setItem('term-h:gamma', '200');
    cleanupTerminalHeights(() => localStorage);
    expect(localStorage.getItem('term-h:gamma')).toBe('200');
  });

  it('ends silently when storage is unavailable', () => {
    expect(() =>
      cleanupTerminalHeights(() => {
        throw new DOMException('denied', 'SecurityError');
      }),
    ).not.toThrow();
  });
});

describe('render watchdog', () => {
  function env(rootHtml: string | null) {
    document.body.innerHTML = rootHtml === null ? '' : `<div id="root">${rootHtml}</div>`;
    const reports: string[] = [];
    const stages: string[] = [];
    const reload = vi.fn();
    const e: WatchdogEnv = {
      document,
      session: () => sessionStorage,
      reload,
      report: async (text) => void reports.push(text),
      alive: (stage) => void stages.push(stage),
    };
    return { e, reports, stages, reload };
  }

  beforeEach(() => sessionStorage.clear());

  it.each([
    ['no root element', null, null, '1', 'watchdog: root bo\'sh (urinish 1) -> reload'],
    ['an empty root', '', null, '1', 'watchdog: root bo\'sh (urinish 1) -> reload'],
    ['a root with only text', 'text', '1', '2', 'watchdog: root bo\'sh (urinish 2) -> reload'],
    ['an unreadable count', '', 'junk', '1', 'watchdog: root bo\'sh (urinish 1) -> reload'],
  ])('%s is blank and reloads', async (_name, html, stored, after, report) => {
    if (stored !== null) sessionStorage.setItem('panel-reload-count', stored);
    const { e, reports, reload, stages } = env(html);
    await checkRender(e);
    expect(sessionStorage.getItem('panel-reload-count')).toBe(after);
    expect(reports).toEqual([report]);
    expect(reload).toHaveBeenCalledOnce();
    expect(stages).toEqual([]);
  });

  it('reloads at most twice per session; the third blank start reports nothing', async () => {
    sessionStorage.setItem('panel-reload-count', '2');
    const { e, reports, reload } = env('');
    await checkRender(e);
    expect(reports).toEqual([]);
    expect(reload).not.toHaveBeenCalled();
    expect(sessionStorage.getItem('panel-reload-count')).toBe('2');
  });

  it('a rendered page forgets the count and reports mounted', async () => {
    sessionStorage.setItem('panel-reload-count', '2');
    const { e, stages, reload } = env('<div>app</div>');
    await checkRender(e);
    expect(sessionStorage.getItem('panel-reload-count')).toBeNull();
    expect(stages).toEqual(['mounted']);
    expect(reload).not.toHaveBeenCalled();
  });

  it('a failure inside is ignored', async () => {
    const { e, reload } = env('');
    e.session = () => {
      throw new Error('no storage');
    };
    await expect(checkRender(e)).resolves.toBeUndefined();
    expect(reload).not.toHaveBeenCalled();
  });
});

describe('error screens', () => {
  afterEach(() => {
    document.body.innerHTML = '';
    removeFakeHost();
  });

  function Flaky({ failures }: { failures: { left: number } }) {
    if (failures.left > 0) {
      failures.left--;
      throw new RangeError('juda katta');
    }
    return <p>ishlayapti</p>;
  }

  it('shows the error, reports it, and "Davom etish" tries again without a reload', async () => {
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    const host = installFakeHost({ log_frontend_error: () => null });
    const failures = { left: Infinity };
    render(
      <ErrorBoundary>
        <Flaky failures={failures} />
      </ErrorBoundary>,
    );
    expect(screen.getByRole('heading', { name: 'Xato yuz berdi' })).toBeTruthy();
    expect(screen.getByText('RangeError: juda katta')).toBeTruthy();
    expect(screen.getByText('frontend-error.log').tagName).toBe('CODE');
    await vi.waitFor(() => expect(host.commands()).toContain('log_frontend_error'));
    const message = String(host.calls.find(([c]) => c === 'log_frontend_error')?.[1].message);
    expect(message).toMatch(/^ErrorBoundary: RangeError: juda katta\n[^]*\ncomponentStack:[^]*Flaky/);
    expect(consoleError).toHaveBeenCalledWith('[frontend-error]', message);

    fireEvent.click(screen.getByRole('button', { name: 'Davom etish' }));
    expect(screen.getByRole('heading', { name: 'Xato yuz berdi' })).toBeTruthy();

    failures.left = 0;
    fireEvent.click(screen.getByRole('button', { name: 'Davom etish' }));
    expect(screen.getByText('ishlayapti')).toBeTruthy();
  });

  it('the mount-failure screen replaces the root content and clears the session on reload', () => {
    document.body.innerHTML = '<div id="root"><span>half</span></div>';
    const root = document.getElementById('root')!;
    sessionStorage.setItem('panel-reload-count', '1');
    showMountFailure(root);
    expect(root.textContent).toBe('Panel yuklanmadiQayta yuklash');
    const button = screen.getByRole('button', { name: 'Qayta yuklash' });
    expect(button.style.background).toMatch(/249, 115, 22|#f97316/);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    fireEvent.click(button);
    expect(sessionStorage.length).toBe(0);
  });
});
