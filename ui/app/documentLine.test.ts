import { describe, expect, it } from 'vitest';
import { documentLine } from './documentLine';

const now = new Date(2026, 2, 5, 12).getTime();
const generatedAt = new Date(2026, 2, 4, 9).toISOString();

describe('document line', () => {
  it.each([
    ['no scan object', { summary: { total: 3 }, generatedAt }, '3 loyiha · yangilan\u0433\u0430\u043d kecha'],
    [
      'no ignored directories',
      { summary: { total: 3 }, generatedAt, scan: { totalDirs: 3, gitDirs: 2, noGitDirs: 1, ignoredDirs: 0 } },
      "3 loyiha · yangilan\u0433\u0430\u043d kecha · 3 papka ko'rildi (2 git · 1 git-siz)",
    ],
    [
      'ignored directories',
      { summary: { total: 3 }, generatedAt, scan: { totalDirs: 5, gitDirs: 2, noGitDirs: 1, ignoredDirs: 2 } },
      "3 loyiha · yangilan\u0433\u0430\u043d kecha · 5 papka ko'rildi (2 git · 1 git-siz · 2 chetlandi)",
    ],
  ])('%s', (_name, doc, line) => {
    expect(documentLine(doc, 'relative', now)).toBe(line);
  });

  it('uses the given date format', () => {
    expect(documentLine({ summary: { total: 0 }, generatedAt }, 'ymd', now)).toBe('0 loyiha · yangilan\u0433\u0430\u043d 2026-03-04');
  });
});
