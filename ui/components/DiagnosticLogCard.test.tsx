import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, removeFakeHost } from '../lib/host/fakeHost';
import { DiagnosticLogCard } from './DiagnosticLogCard';

afterEach(removeFakeHost);

describe('diagnostic log card', () => {
  it('shows nothing in a browser', () => {
    const { container } = render(<DiagnosticLogCard />);
    expect(container.innerHTML).toBe('');
  });

  it('shows the path, copies the log for two seconds of feedback, and opens the file', async () => {
    const user = userEvent.setup();
    const host = installFakeHost({
      debug_log_path: () => '/home/u/.local/share/com.orbanet.zelvaro/scan-debug.log',
      read_debug_log: () => '[1] [host v1.6.1] ############### ILOVA ISHGA TUSHDI ###############\n',
      open_debug_log: () => null,
    });
    render(<DiagnosticLogCard />);
    expect(screen.getByRole('heading', { name: 'Diagnostik log (v1.6.0)' })).toBeTruthy();
    expect(screen.getByText('…')).toBeTruthy();
    expect(await screen.findByText('/home/u/.local/share/com.orbanet.zelvaro/scan-debug.log')).toBeTruthy();

    const clicked = Date.now();
    await user.click(screen.getByRole('button', { name: 'Log nusxalash' }));
    expect(await screen.findByRole('button', { name: 'Nusxalandi' })).toBeTruthy();
    expect(await navigator.clipboard.readText()).toContain('ILOVA ISHGA TUSHDI');
    // The feedback lasts two seconds, then the button reads as before.
    expect(await screen.findByRole('button', { name: 'Log nusxalash' }, { timeout: 5000 })).toBeTruthy();
    expect(Date.now() - clicked).toBeGreaterThanOrEqual(1950);

    await user.click(screen.getByRole('button', { name: 'Logni ochish' }));
    expect(host.commands()).toEqual(['debug_log_path', 'read_debug_log', 'open_debug_log']);
  });

  it('an empty log copies the empty-log note; a clipboard failure changes nothing', async () => {
    const user = userEvent.setup();
    installFakeHost({ debug_log_path: () => '/p', read_debug_log: () => '' });
    render(<DiagnosticLogCard />);
    await user.click(screen.getByRole('button', { name: 'Log nusxalash' }));
    expect(await navigator.clipboard.readText()).toBe("(log bo'sh)");

    vi.spyOn(navigator.clipboard, 'writeText').mockRejectedValue(new Error('denied'));
    await user.click(await screen.findByRole('button', { name: 'Nusxalandi' }));
    // still the earlier feedback only; no failure surfaced
    expect(screen.getAllByRole('button')).toHaveLength(2);
  });
});
