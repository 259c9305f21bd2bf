import { screen } from '@testing-library/react';
import { useParams } from 'react-router';
import { describe, expect, it } from 'vitest';
import type { ProjectRecord } from '../../lib/host';
import { project } from '../testing/project';
import { renderAt } from '../testing/router';
import { ProjectPage } from './ProjectPage';

function show(p: ProjectRecord | null, name = p?.name ?? '') {
  const data = { projects: p ? [p] : [] };
  return renderAt(`/loyiha/${encodeURIComponent(name)}`, { '/loyiha/:name': <RouteProbe data={data} /> });
}

function RouteProbe({ data }: { data: { projects: ProjectRecord[] } }) {
  const { name } = useParams();
  return <ProjectPage name={name} data={data} />;
}

describe('project page', { timeout: 30_000 }, () => {
  it('finds a name with a space and a percent sign through its address', () => {
    show(project('my app 100%'));
    expect(screen.getByRole('heading', { name: 'my app 100%' })).toBeTruthy();
  });

  it('shows the not-found box with the name from the address', () => {
    show(null, 'yo`q loyiha');
    expect(screen.getByText('"yo`q loyiha" loyihasi topilmadi.')).toBeTruthy();
    expect(screen.getByRole('link', { name: 'Umumiyga qaytish' }).getAttribute('href')).toBe('/');
  });

  it('explains a folder without git everywhere', () => {
    show(project('assets', { hasGit: false, stacks: [], languages: [], git: { dirty: null, ahead: null, behind: null, commitCount: null, contributors: null } }));
    expect(screen.getAllByText("Git yo'q").length).toBeGreaterThanOrEqual(2);
    expect(screen.getByText('Git yo\u0027q — commit tarixi mavjud emas')).toBeTruthy();
    expect(screen.getByText('Git yo\u0027q — commit tarixi mavjud emas.')).toBeTruthy();
    expect(screen.getByText('Kod tili aniqlanmadi.')).toBeTruthy();
    expect(screen.getByText('Aniqlanmadi')).toBeTruthy();
    expect(screen.getByText("Noma'lum / asset")).toBeTruthy();
    expect(screen.queryByText('Toza')).toBeNull();
  });

  it.each<[ProjectRecord['git'], string[]]>([
    [{ dirty: 0, ahead: 0, behind: 0 }, ['Toza']],
    [{ dirty: 0, ahead: 0, behind: null }, []],
    [{ dirty: 2, ahead: 1, behind: 3 }, ["2 o'zgargan fayl", '1 ahead', '3 behind']],
  ])('repository state %j shows %j', (git, badges) => {
    show(project('repo', { git }));
    for (const text of ['Toza', "2 o'zgargan fayl", '1 ahead', '3 behind'])
      expect(screen.queryByText(text) !== null).toBe(badges.includes(text));
  });

  it('shows the store track, web links that open outside, and the last commit', () => {
    show(
      project('shop', {
        deployStatus: 'play',
        deployTrack: 'yopiq-test',
        remote: { url: 'https://github.com/o/shop', provider: 'github', slug: 'o/shop' },
        liveUrl: 'javascript:alert(1)',
        git: { lastCommit: { hash: 'abc1234', date: '2026-01-05T10:00:00+05:00', message: '', author: 'Ali' } },
      }),
    );
    expect(screen.getByText("Google Play'da (yopiq-test)")).toBeTruthy();
    const remote = screen.getByRole('link', { name: 'o/shop' });
    expect([remote.getAttribute('href'), remote.getAttribute('target'), remote.getAttribute('rel')]).toEqual([
      'https://github.com/o/shop',
      '_blank',
      'noreferrer noopener',
    ]);
    expect(screen.queryByRole('link', { name: 'Live' })).toBeNull();
    expect(screen.getByText('—')).toBeTruthy();
    expect(screen.getByText(/^05\.01\.2026 \(/)).toBeTruthy();
  });
});
