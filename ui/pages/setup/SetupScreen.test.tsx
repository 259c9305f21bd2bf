import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, removeFakeHost, type FakeAnswer } from '../../lib/host/fakeHost';
import { SetupScreen } from './SetupScreen';

afterEach(removeFakeHost);

function show(answers: Record<string, FakeAnswer>, props: { scanning?: boolean; message?: string | null } = {}) {
  const host = installFakeHost({
    get_settings: () => ({ projects_root: '/home/u/Projects' }),
    debug_log_path: () => '/d/scan-debug.log',
    ...answers,
  });
  const onScan = vi.fn(async () => {});
  render(<SetupScreen scanning={props.scanning ?? false} onScan={onScan} message={props.message ?? null} />);
  const input = screen.getByLabelText('Loyih\u0430\u043b\u0430\u0440 papk\u0430\u0441\u0438 (projects root)') as HTMLInputElement;
  const start = () => screen.getByRole('button', { name: /^Skaner/ }) as HTMLButtonElement;
  return { host, onScan, input, start };
}

describe('setup screen', () => {
  it('offers the root the host found and starts with the trimmed root', async () => {
    const { host, onScan, input, start } = show({ set_projects_root: ({ root }) => ({ projects_root: root }) });
    expect(screen.getByRole('heading', { name: 'Zelvaro\u0433\u0430 xush kelibsiz' })).toBeTruthy();
    await waitFor(() => expect(input.value).toBe('/home/u/Projects'));
    fireEvent.change(input, { target: { value: '  /home/u/Boshqa ' } });
    fireEvent.click(start());
    await waitFor(() => expect(onScan).toHaveBeenCalledOnce());
    expect(host.calls.find(([c]) => c === 'set_projects_root')?.[1]).toEqual({ root: '/home/u/Boshqa' });
  });

  it('an empty root cannot start', async () => {
    const { input, start } = show({ get_settings: () => ({ projects_root: '' }) });
    await waitFor(() => expect(input.value).toBe(''));
    fireEvent.change(input, { target: { value: '   ' } });
    expect(start().disabled).toBe(true);
  });

  it('a failed store shows the warning card with the host error, and no scan starts', async () => {
    const { onScan, input, start } = show({
      set_projects_root: () => {
        throw 'sozlam\u0430 yoz\u0438\u043b\u043c\u0430\u0434\u0438: ruxsat yo\u02bbq';
      },
    });
    await waitFor(() => expect(input.value).toBe('/home/u/Projects'));
    fireEvent.click(start());
    const card = await screen.findByRole('alert');
    expect(within(card).getByText('Skan baj\u0430\u0440\u0438\u043b\u043c\u0430\u0434\u0438')).toBeTruthy();
    expect(within(card).getByText(/ruxsat/)).toBeTruthy();
    expect(await within(card).findByText('/d/scan-debug.log')).toBeTruthy();
    expect(onScan).not.toHaveBeenCalled();
  });

  it('while a scan runs everything is locked and the button says so', () => {
    const { input, start } = show({}, { scanning: true });
    expect(input.disabled).toBe(true);
    expect(start().disabled).toBe(true);
    expect(start().textContent).toBe('Skanerlan\u043c\u043eq\u0434\u0430…');
    expect((screen.getByRole('button', { name: 'Papka tanlash…' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("shows the shell's message, and the picker replaces the input", async () => {
    const { input } = show({ 'dialog:open': () => '/mnt/ish' }, { message: 'Skaner xato (exit 1): boom' });
    expect(within(screen.getByRole('alert')).getByText('Skaner xato (exit 1): boom')).toBeTruthy();
    await waitFor(() => expect(input.value).toBe('/home/u/Projects'));
    fireEvent.click(screen.getByRole('button', { name: 'Papka tanlash…' }));
    await waitFor(() => expect(input.value).toBe('/mnt/ish'));
  });
});
