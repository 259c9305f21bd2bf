import { describe, expect, it } from 'vitest';
import { project } from '../testing/project';
import { findProject, isClean, languageSegments, quietTone, webUrl } from './rules';

describe('project lookup', () => {
  const data = { projects: [project('a b%c'), project('x'), project('x', { path: 'second' })] };
  it.each([
    ['a b%c', 'a b%c'],
    ['x', 'x'],
    ['a%20b%25c', null],
    ['X', null],
    [undefined, null],
  ])('%j finds %j', (name, expected) => {
    expect(findProject(data, name)?.name ?? null).toBe(expected);
  });

  it('takes the first of two equal names and survives a document without projects', () => {
    expect(findProject(data, 'x')?.path).toBe('x');
    expect(findProject({}, 'x')).toBeNull();
  });
});

describe('clean repository', () => {
  it.each([
    [{ dirty: 0, ahead: 0, behind: 0 }, true, true],
    [{ dirty: 0, ahead: 0, behind: null }, true, false],
    [{ dirty: 0, ahead: undefined, behind: 0 }, true, false],
    [{ dirty: 1, ahead: 0, behind: 0 }, true, false],
    [{ dirty: 0, ahead: 0, behind: 0 }, false, false],
  ])('%j with git %s is clean: %s', (git, hasGit, expected) => {
    expect(isClean(project('p', { hasGit, git }))).toBe(expected);
  });
});

describe('language bar', () => {
  it('sizes segments by lines and cycles six colours', () => {
    const langs = ['A', 'B', 'C', 'D', 'E', 'F', 'G'].map((lang, i) => ({ lang, files: 1, loc: i === 0 ? 4 : 1 }));
    const segments = languageSegments(langs);
    expect(segments[0]).toMatchObject({ lang: 'A', share: 0.4, colour: 'var(--brand)' });
    expect(segments[6].colour).toBe('var(--brand)');
    expect(segments[1].colour).toBe('#8b5cf6');
  });

  it('keeps every language with no visible segment when all have 0 lines', () => {
    const segments = languageSegments([
      { lang: 'Dart', files: 2, loc: 0 },
      { lang: 'Shell', files: 1, loc: 0 },
    ]);
    expect(segments.map((s) => [s.lang, s.share])).toEqual([
      ['Dart', 0],
      ['Shell', 0],
    ]);
  });
});

it.each([
  [null, 'neutral'],
  [0, 'success'],
  [6, 'success'],
  [7, 'warning'],
  [29, 'warning'],
  [30, 'danger'],
])('a quiet spell of %j days has tone %s', (days, tone) => {
  expect(quietTone(days)).toBe(tone);
});

it.each([
  ['https://github.com/o/r', 'https://github.com/o/r'],
  ['http://site.uz', 'http://site.uz/'],
  ['javascript:alert(1)', null],
  ['file:///home/me/repo', null],
  ['/home/me/repo', null],
  [null, null],
])('only web addresses open outside: %j', (input, expected) => {
  expect(webUrl(input)).toBe(expected);
});
