import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, removeFakeHost, type FakeAnswer } from '../../lib/host/fakeHost';
import { getPrefs, updatePrefs } from '../../lib/prefs';
import { neutralScanContext, ScanContext, type ScanContextValue } from '../../lib/scanContext';
import { SettingsDialog, rootChanged } from './SettingsDialog';

afterEach(() => {
  removeFakeHost();
  updatePrefs({ autoScan: false, dateFormat: 'relative' });
});

describe('changed rule', () => {
  it.each([
    ['the same root', '/home/u/P', '/home/u/P', false],
    ['the same root with spaces', '  /home/u/P  ', '/home/u/P', false],
    ['only spaces', '   ', '/home/u/P', false],
    ['empty', '', '/home/u/P', false],
    ['another root', '/home/u/Q', '/home/u/P', true],
    ['a root where none was saved', '/home/u/P', '', true],
    ['a saved root with spaces', '/home/u/P', ' /home/u/P ', false],
  ])('%s', (_name, input, saved, changed) => {
    expect(rootChanged(input, saved)).toBe(changed);
  });
});

function open(answers: Record<string, FakeAnswer>, scan: Partial<ScanContextValue> = {}) {
  const host = installFakeHost({
    get_settings: () => ({ projects_root: '/home/u/Projects' }),
    debug_log_path: () => '/d/scan-debug.log',
    ...answers,
  });
  const onClose = vi.fn();
  const onSaved = vi.fn(async () => {});
  const view = render(
    <ScanContext.Provider value={{ ...neutralScanContext, isDesktop: true, ...scan }}>
      <SettingsDialog open onClose={onClose} onSaved={onSaved} />
    </ScanContext.Provider>,
  );
  const dialog = screen.getByRole('dialog', { name: 'Sozlamalar' });
  return { host, onClose, onSaved, view, dialog: within(dialog), element: dialog };
}

const rootInput = (d: ReturnType<typeof within>) => d.getByLabelText('Loyihalar ildiz\u0438 (projects root)') as HTMLInputElement;
const saveButton = (d: ReturnType<typeof within>) => d.getByRole('button', { name: 'Saqlab qayta skan' }) as HTMLButtonElement;

describe('settings dialog', () => {
  it('is a labelled modal showing the stored root, versions and the log card', async () => {
    const { dialog, element } = open({});
    expect(element.getAttribute('aria-modal')).toBe('true');
    await waitFor(() => expect(rootInput(dialog).value).toBe('/home/u/Projects'));
    expect(dialog.getByText('Zelvaro v1.6.0 · 2026-08-29')).toBeTruthy();
    expect(await dialog.findByText('/d/scan-debug.log')).toBeTruthy();
    expect(saveButton(dialog).disabled).toBe(true);
  });

  it.each([
    ['spaces only', '   ', true],
    ['the same root with spaces', '  /home/u/Projects  ', true],
    ['another root', '/home/u/Other', false],
  ])('typing %s leaves save disabled=%s', async (_name, typed, disabled) => {
    const { dialog } = open({});
    await waitFor(() => expect(rootInput(dialog).value).toBe('/home/u/Projects'));
    fireEvent.change(rootInput(dialog), { target: { value: typed } });
    expect(saveButton(dialog).disabled).toBe(disabled);
  });

  it('saves the trimmed root, shows the stored form, scans, then closes', async () => {
    let scanDone!: () => void;
    const { dialog, host, onSaved, onClose } = open({
      set_projects_root: () => ({ projects_root: '/home/u/Other' }),
    });
    onSaved.mockImplementation(() => new Promise<void>((resolve) => (scanDone = resolve)));
    await waitFor(() => expect(rootInput(dialog).value).toBe('/home/u/Projects'));
    fireEvent.change(rootInput(dialog), { target: { value: '  ~/Other  ' } });
    fireEvent.click(saveButton(dialog));
    await waitFor(() => expect(onSaved).toHaveBeenCalledOnce());
    expect(host.calls.find(([c]) => c === 'set_projects_root')?.[1]).toEqual({ root: '~/Other' });
    expect(rootInput(dialog).value).toBe('/home/u/Other');
    expect(saveButton(dialog).getAttribute('aria-busy')).toBe('true');
    expect(onClose).not.toHaveBeenCalled();
    scanDone();
    await waitFor(() => expect(onClose).toHaveBeenCalledOnce());
  });

  it('a failed save shows the host error in place of the helper and stays open', async () => {
    const { dialog, onSaved, onClose } = open({
      set_projects_root: () => {
        throw 'sozlam\u0430 yoz\u0438\u043b\u043c\u0430\u0434\u0438: disk to\u02bbla';
      },
    });
    await waitFor(() => expect(rootInput(dialog).value).toBe('/home/u/Projects'));
    fireEvent.change(rootInput(dialog), { target: { value: '/x' } });
    fireEvent.click(saveButton(dialog));
    expect(await dialog.findByText(/^sozlam/)).toBeTruthy();
    expect(dialog.queryByText(/tahlil qiladi\.$/)).toBeNull();
    expect(onSaved).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
  });

  it('picking a folder replaces the input; cancelling keeps it', async () => {
    const answers: unknown[] = ['/home/u/Tanlangan', null];
    const { dialog } = open({ 'dialog:open': () => answers.shift() });
    await waitFor(() => expect(rootInput(dialog).value).toBe('/home/u/Projects'));
    const user = userEvent.setup();
    await user.click(dialog.getByRole('button', { name: 'Papka tanlash…' }));
    await waitFor(() => expect(rootInput(dialog).value).toBe('/home/u/Tanlangan'));
    await user.click(dialog.getByRole('button', { name: 'Papka tanlash…' }));
    expect(rootInput(dialog).value).toBe('/home/u/Tanlangan');
  });

  it('while a scan runs, "Keshni tozalash" is disabled and spinning', () => {
    const { dialog } = open({}, { scanning: true });
    const clear = dialog.getByRole('button', { name: 'Keshni tozalash' }) as HTMLButtonElement;
    expect(clear.disabled).toBe(true);
    expect(clear.getAttribute('aria-busy')).toBe('true');
  });

  it('clearing runs the clear-and-rescan and closes when it ends', async () => {
    const clearAndRescan = vi.fn(async () => {});
    const { dialog, onClose } = open({}, { clearAndRescan });
    fireEvent.click(dialog.getByRole('button', { name: 'Keshni tozalash' }));
    await waitFor(() => expect(onClose).toHaveBeenCalledOnce());
    expect(clearAndRescan).toHaveBeenCalledOnce();
  });

  it('date format and automatic scan change the preferences at once', () => {
    const { dialog } = open({});
    const select = dialog.getByLabelText('Sana formati') as HTMLSelectElement;
    expect([...select.options].map((o) => o.text)).toEqual([
      'Nisbiy — hozirgina',
      expect.stringMatching(/^dd\.mm\.yyyy — \d\d\.\d\d\.\d{4}$/),
      expect.stringMatching(/^yyyy-mm-dd — \d{4}-\d\d-\d\d$/),
      expect.stringMatching(/^Hafta kuni — [A-Za-z]+, \d\d\.\d\d\.\d{4}$/),
    ]);
    fireEvent.change(select, { target: { value: 'ymd' } });
    expect(getPrefs().dateFormat).toBe('ymd');
    fireEvent.click(dialog.getByRole('checkbox', { name: 'Ochil\u0433\u0430\u043d\u0434\u0430 avtomatik skan' }));
    expect(getPrefs().autoScan).toBe(true);
  });

  it.each([
    ['Escape', () => fireEvent.keyDown(document, { key: 'Escape' })],
    ['the backdrop', () => fireEvent.click(screen.getByTestId('dialog-backdrop'))],
    ['the close button', () => fireEvent.click(screen.getByRole('button', { name: 'Yopish' }))],
  ])('%s closes it', (_name, act) => {
    const { onClose } = open({});
    act();
    expect(onClose).toHaveBeenCalled();
  });
});
