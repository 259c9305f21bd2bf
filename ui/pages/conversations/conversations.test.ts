import { describe, expect, it } from 'vitest';
import type { ActivityEntry } from '../../lib/host';
import {
  buildConversations,
  highlightParts,
  nextSelection,
  orderConversations,
  searchConversations,
  summaryView,
  type Conversation,
} from './conversations';

const e = (project: string | undefined, ts: string, title = 't', summary = ''): ActivityEntry => ({ ts, project, title, summary });

const projects = [
  { name: 'zeta', status: 'uxlayotgan', statusLabel: 'Uxlayotgan' },
  { name: 'alpha', status: 'faol', statusLabel: 'Faol' },
  { name: 'empty', status: 'mvp', statusLabel: 'MVP' },
];

const journal: ActivityEntry[] = [
  e('alpha', '2026-03-01T10:00:00Z', 'a-old'),
  e('  ', '2026-03-05T10:00:00Z', 'blank'),
  e('stranger', '2026-03-04T10:00:00Z', 's1'),
  e('alpha', '2026-03-03T10:00:00Z', 'a-new'),
  e(undefined, '2026-03-02T10:00:00Z', 'none'),
  e(' zeta ', 'not a date', 'z-undated'),
  e('zeta', '2026-02-01T00:00:00Z', 'z1'),
];

const names = (list: Conversation[]) => list.map((c) => c.name);

describe('building conversations', () => {
  const built = buildConversations(projects, journal);
  const byName = (name: string) => built.find((c) => c.name === name)!;

  it('lists document projects in document order, then other groups by first occurrence', () => {
    expect(names(built)).toEqual(['zeta', 'alpha', 'empty', 'umumiy', 'stranger']);
  });

  it('puts blank and missing projects into "umumiy" and trims names', () => {
    expect(byName('umumiy').entries.map((x) => x.title)).toEqual(['blank', 'none']);
    expect(byName('zeta').entries.map((x) => x.title)).toEqual(['z1', 'z-undated']);
  });

  it('counts the later of two lines with the same time as the newer', () => {
    const same = '2026-03-01T10:00:00.000Z';
    const list = buildConversations([], [e('p', '2026-03-02T00:00:00Z', 'newest'), e('p', same, 'first'), e('p', same, 'second')]);
    expect(list[0].entries.map((x) => x.title)).toEqual(['newest', 'second', 'first']);
  });

  it('orders entries newest first and takes counts, times and statuses', () => {
    expect(byName('alpha')).toMatchObject({ count: 2, lastMs: Date.parse('2026-03-03T10:00:00Z'), status: 'faol' });
    expect(byName('alpha').entries.map((x) => x.title)).toEqual(['a-new', 'a-old']);
    expect(byName('empty')).toMatchObject({ count: 0, lastMs: 0, entries: [], status: 'mvp' });
    expect(byName('stranger')).toMatchObject({ status: null, statusLabel: null, count: 1 });
  });
});

describe('ordering conversations', () => {
  const built = buildConversations(projects, journal);
  it.each([
    ['recent', true, ['umumiy', 'stranger', 'alpha', 'zeta', 'empty']],
    ['name', true, ['umumiy', 'alpha', 'empty', 'stranger', 'zeta']],
    ['count', true, ['umumiy', 'alpha', 'zeta', 'stranger', 'empty']],
    ['status', true, ['umumiy', 'alpha', 'empty', 'zeta', 'stranger']],
    ['status', false, ['alpha', 'empty', 'zeta', 'stranger']],
    ['something else', false, ['stranger', 'alpha', 'zeta', 'empty']],
  ])('by %s (general shown: %s)', (sort, showGeneral, expected) => {
    expect(names(orderConversations(built, sort, showGeneral))).toEqual(expected);
  });

  it('"Yozuvlar soni" keeps the general conversation first even with the fewest entries', () => {
    const list = buildConversations([{ name: 'big' }], [e('big', '2026-01-01'), e('big', '2026-01-02'), e('', '2026-01-03')]);
    expect(names(orderConversations(list, 'count', true))).toEqual(['umumiy', 'big']);
  });
});

describe('search', () => {
  const built = buildConversations(
    [{ name: 'Kalit-loyiha' }, { name: 'other' }, { name: 'quiet' }],
    [
      e('other', '2026-01-01', 'Kalit topildi', ''),
      e('other', '2026-01-02', 'x', 'ichida KALIT bor'),
      e('other', '2026-01-03', 'yo\'q'),
      e('Kalit-loyiha', '2026-01-04', 'boshqa'),
    ],
  );

  it('counts matching entries and keeps conversations whose name holds the query', () => {
    const listed = searchConversations(built, 'kalit');
    expect(listed.map((c) => [c.name, c.matchCount])).toEqual([
      ['Kalit-loyiha', 0],
      ['other', 2],
    ]);
  });

  it('without a query lists all with their full counts', () => {
    expect(searchConversations(built, '').map((c) => [c.name, c.matchCount])).toEqual([
      ['Kalit-loyiha', 1],
      ['other', 3],
      ['quiet', 0],
    ]);
  });
});

describe('selection after a rebuild', () => {
  const conv = (name: string) => ({ name }) as Conversation;
  const all = [conv('a'), conv('b'), conv('c')];
  it.each([
    ['keeps an existing selection, even when the search hides it', 'c', all, [conv('a')], 'c'],
    ['a vanished selection falls to the first listed', 'gone', all, [conv('b'), conv('c')], 'b'],
    ['no selection takes the first listed', null, all, all, 'a'],
    ['nothing listed means none', 'gone', all, [], null],
    ['an empty list selects nothing', null, [], [], null],
  ])('%s', (_name, selected, conversations, listed, expected) => {
    expect(nextSelection(selected, conversations, listed)).toBe(expected);
  });
});

describe('summary in a bubble', () => {
  const long = 'x'.repeat(161);
  it.each([
    ['empty summary is hidden', '', '', null],
    ['summary equal to the title is hidden', 'Sarlavha ', '', null],
    ['160 characters is short', 'y'.repeat(160), '', { toggle: false }],
    ['161 characters is long', long, '', { toggle: true }],
    ['one line break is short', 'a\nb', '', { toggle: false }],
    ['two line breaks are long', 'a\nb\nc', '', { toggle: true }],
    ['a long summary that matches shows in full', long + ' kalit', 'kalit', { toggle: false }],
    ['a long summary that does not match stays folded', long, 'kalit', { toggle: true }],
  ])('%s', (_name, summary, query, expected) => {
    const view = summaryView({ ts: '', title: 'Sarlavha', summary }, query);
    if (expected === null) expect(view).toBeNull();
    else expect(view).toMatchObject(expected);
  });
});

describe('highlighting', () => {
  const marked = (text: string, query: string) =>
    highlightParts(text, query)
      .map((p) => (p.mark ? `[${p.text}]` : p.text))
      .join('');
  it.each([
    ['case-insensitive', 'Kalit va KALIT', 'kalit', '[Kalit] va [KALIT]'],
    ['"(" is taken literally', 'f(x) va f(y)', 'f(', '[f(]x) va [f(]y)'],
    ['"." is taken literally', 'a.b axb', 'a.b', '[a.b] axb'],
    ['other pattern characters too', 'narx $5* [x]', '$5*', 'narx [$5*] [x]'],
    ['no query marks nothing', 'abc', '', 'abc'],
    ['no occurrence leaves the text', 'abc', 'z', 'abc'],
  ])('%s', (_name, text, query, expected) => {
    expect(marked(text, query)).toBe(expected);
  });
});
