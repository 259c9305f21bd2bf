import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Link, useNavigate } from 'react-router';
import { describe, expect, it } from 'vitest';
import type { ProjectsDocument } from '../../lib/host';
import { project } from '../testing/project';
import { renderAt } from '../testing/router';
import { ProjectsPage } from './ProjectsPage';

const doc: ProjectsDocument = {
  summary: { total: 3, dirtyRepos: 1 },
  projects: [
    project('alpha', { attention: ['dirty'], git: { dirty: 2, lastActivity: '2026-01-03T00:00:00.000Z' } }),
    project('beta', { status: 'mvp', statusLabel: 'MVP', category: 'flutter', attention: ['test-yoq', 'ci-yoq'], git: { lastActivity: '2026-01-01T00:00:00.000Z' } }),
    project('gamma', { hasGit: false, git: { lastActivity: '2026-01-02T00:00:00.000Z' } }),
  ],
};

const probe = () => screen.getByTestId('probe');
const rowNames = () => screen.getAllByRole('link').map((row) => row.getAttribute('aria-label'));
const page = (path: string, data = doc) => renderAt(path, { '/loyihalar': <ProjectsPage data={data} />, '/loyiha/:name': <p>detail</p> });

// Typing and clicking through a whole page is slow on a busy machine.
describe('projects page', { timeout: 30_000 }, () => {
  it('writes each change into the address in place, keys in order, and clears', async () => {
    const user = userEvent.setup();
    page('/loyihalar?sort=zzz&quick=later');
    // Unknown quick and sort: everything shown, nothing written back.
    expect(screen.getByRole('status').textContent).toBe('3 / 3 loyiha');
    await user.selectOptions(screen.getByRole('combobox', { name: 'Stack' }), 'flutter');
    expect(probe().textContent).toBe('/loyihalar?cat=flutter');
    expect(probe().dataset.nav).toBe('REPLACE');
    await user.type(screen.getByRole('searchbox'), 'be');
    await user.selectOptions(screen.getByRole('combobox', { name: 'Holat' }), 'mvp');
    expect(probe().textContent).toBe('/loyihalar?q=be&status=mvp&cat=flutter');
    expect(rowNames()).toEqual(['beta']);
    expect(screen.getByRole('combobox', { name: 'Holat' }).className).toContain('border-brand/50');
    await user.click(screen.getByRole('button', { name: 'Filtrni tozalash (3)' }));
    expect(probe().textContent).toBe('/loyihalar');
    expect(screen.getByRole('searchbox')).toHaveProperty('value', '');
    expect(rowNames()).toHaveLength(3);
  });

  describe('the typed text reaches the address after the list', () => {
    function Exits() {
      const navigate = useNavigate();
      return (
        <>
          <button type="button" onClick={() => navigate(-1)}>
            back
          </button>
          <Link to="/loyihalar?status=mvp">away</Link>
          {/* Moves by the keyboard alone, without a click. */}
          <button type="button" onKeyDown={(e) => e.key === 'Enter' && navigate('/loyihalar?status=mvp')}>
            jump
          </button>
        </>
      );
    }
    const withExits = () =>
      renderAt('/loyihalar', {
        '/loyihalar': (
          <>
            <ProjectsPage data={doc} />
            <Exits />
          </>
        ),
        '/loyiha/:name': <Exits />,
      });
    const type = (text: string) => fireEvent.change(screen.getByRole('searchbox'), { target: { value: text } });
    const back = () => fireEvent.click(screen.getByRole('button', { name: 'back' }));

    it('narrows the rows at once and then replaces the address', async () => {
      withExits();
      type('be');
      expect(within(screen.getByRole('table')).getAllByRole('link').map((row) => row.getAttribute('aria-label'))).toEqual(['beta']);
      await waitFor(() => expect(probe().textContent).toBe('/loyihalar?q=be'));
      expect(probe().dataset.nav).toBe('REPLACE');
    });

    it.each([
      ['a row opened', () => fireEvent.click(screen.getByRole('link', { name: 'gamma' })), '/loyiha/gamma'],
      ['a row opened by the keyboard', () => fireEvent.keyDown(screen.getByRole('link', { name: 'gamma' }), { key: 'Enter' }), '/loyiha/gamma'],
      ['a link clicked', () => fireEvent.click(screen.getByRole('link', { name: 'away' })), '/loyihalar?status=mvp'],
    ])('%s before the write leaves the text in the list entry', async (_name, leave, target) => {
      withExits();
      type('gam');
      leave();
      expect(probe().textContent).toBe(target);
      back();
      expect(probe().textContent).toBe('/loyihalar?q=gam');
      expect(screen.getByRole('searchbox')).toHaveProperty('value', 'gam');
    });

    it('a write still waiting when the address moves elsewhere without a click is dropped', async () => {
      withExits();
      type('al');
      fireEvent.keyDown(screen.getByRole('button', { name: 'jump' }), { key: 'Enter' });
      await new Promise((r) => setTimeout(r, 300));
      expect(probe().textContent).toBe('/loyihalar?status=mvp');
      expect(screen.getByRole('searchbox')).toHaveProperty('value', '');
    });
  });

  it('counts a query of spaces as a filter that filters nothing', async () => {
    page('/loyihalar?q=%20%20');
    expect(rowNames()).toHaveLength(3);
    expect(screen.getByRole('button', { name: 'Filtrni tozalash (1)' })).toBeTruthy();
    expect(screen.getByText('1 repo o\u0027zgargan')).toBeTruthy();
  });

  it('shows the empty box, with a clear button only when filters are active', async () => {
    const user = userEvent.setup();
    const { unmount } = page('/loyihalar?status=tashlangan');
    expect(screen.getByText('Mos loyiha topilmadi.')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Filtrni tozalash' }));
    expect(rowNames()).toHaveLength(3);
    unmount();
    page('/loyihalar', { projects: [] });
    expect(screen.getByRole('status').textContent).toBe('0 / 0 loyiha');
    expect(screen.getByText('Mos loyiha topilmadi.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: /Filtrni tozalash/ })).toBeNull();
  });

  it('sorts the table by its headers and opens a row with Enter or Space', async () => {
    const user = userEvent.setup();
    page('/loyihalar');
    expect(rowNames()).toEqual(['alpha', 'gamma', 'beta']);
    const header = screen.getByRole('button', { name: 'Loyiha' });
    await user.click(header);
    expect(rowNames()).toEqual(['alpha', 'beta', 'gamma']);
    expect(header.closest('th')?.getAttribute('aria-sort')).toBe('ascending');
    await user.click(header);
    expect(rowNames()).toEqual(['gamma', 'beta', 'alpha']);
    expect(screen.getByRole('img', { name: "Git yo'q" })).toBeTruthy();
    // The hint shows in the list; the grid's sort select does not.
    expect(screen.queryByRole('combobox', { name: 'Saralash' })).toBeNull();

    screen.getAllByRole('link')[1].focus();
    fireEvent.keyDown(document.activeElement!, { key: ' ' });
    expect(probe().textContent).toBe('/loyiha/beta');
    expect(probe().dataset.nav).toBe('PUSH');
  });

  it('switches to cards, remembers the view and sorts the grid by the address', async () => {
    const user = userEvent.setup();
    page('/loyihalar');
    await user.click(screen.getByRole('button', { name: "Karta ko'rinishi" }));
    expect(localStorage.getItem('projects-view')).toBe('"grid"');
    // Default grid order: most attention codes first.
    expect(rowNames()).toEqual(['beta', 'alpha', 'gamma']);
    const sort = screen.getByRole('combobox', { name: 'Saralash' });
    expect(within(sort).getAllByRole('option').map((o) => o.textContent)).toEqual([
      "Saralash: Ko'p muammo",
      'Saralash: Faollik',
      'Saralash: Commit',
      'Saralash: Kod hajmi',
      'Saralash: Nom (A→Z)',
      "Saralash: O'zgargan",
    ]);
    await user.selectOptions(sort, 'activity');
    expect(probe().textContent).toBe('/loyihalar?sort=activity');
    expect(rowNames()).toEqual(['alpha', 'gamma', 'beta']);
    await user.selectOptions(sort, 'attention');
    expect(probe().textContent).toBe('/loyihalar');
    expect(screen.getByText('2 o\u0027zgargan')).toBeTruthy();
  });
});
