import { Bot, FileCode, Hammer, SquareCheckBig } from 'lucide-react';
import { describe, expect, it } from 'vitest';
import {
  activityKind,
  attention,
  category,
  deployDescription,
  deployInfo,
  deployState,
  statusOrder,
  statusTone,
  typeLabel,
} from './vocab';

describe('status', () => {
  it.each([
    ['faol', 0, 'success'],
    ['relizga-yaqin', 1, 'info'],
    ['mvp', 2, 'purple'],
    ['rivojlanmoqda', 3, 'brand'],
    ['uxlayotgan', 4, 'warning'],
    ['tashlangan', 5, 'neutral'],
    ['nomalum', 99, 'neutral'],
    ['yangi-kod', 99, 'neutral'],
    ['constructor', 99, 'neutral'],
    [null, 99, 'neutral'],
  ])('%s sorts at %i with tone %s', (status, order, tone) => {
    expect(statusOrder(status)).toBe(order);
    expect(statusTone(status)).toBe(tone);
  });
});

describe('category and type label', () => {
  it.each([
    ['bot', 'Bot', Bot, 'purple'],
    ['sky-code', 'Boshqa', FileCode, 'neutral'],
    [undefined, 'Boshqa', FileCode, 'neutral'],
    ['toString', 'Boshqa', FileCode, 'neutral'],
  ])('%s', (key, label, icon, tone) => {
    expect(category(key)).toEqual({ label, icon, tone });
  });

  it.each([
    [{ hasGit: false, stacks: [], category: 'other' }, "Noma'lum / asset"],
    [{ hasGit: false, stacks: ['node'], category: 'node' }, 'Node.js'],
    [{ hasGit: true, stacks: [], category: 'other' }, 'Boshqa'],
    [{ hasGit: true, stacks: ['expo'], category: 'expo' }, 'React Native'],
  ])('type label of %j', (project, label) => {
    expect(typeLabel(project)).toBe(label);
  });
});

describe('attention', () => {
  it.each([
    ['dirty', "O'zgargan", 'warning'],
    ['test-yoq', "Test yo'q", 'danger'],
    ['kop-ochiq-ish', "Ko'p ochiq ish", 'purple'],
    ['xato', 'Skan xatosi', 'danger'],
    ['yangi-belgi', 'yangi-belgi', 'neutral'],
  ])('%s', (code, label, tone) => {
    expect(attention(code)).toEqual({ label, tone });
  });
});

describe('deploy', () => {
  it.each([
    ['play', 'play'],
    ['web', 'web'],
    ['server', 'server'],
    ['dev', 'dev'],
    ['cloud', 'dev'],
    [undefined, 'dev'],
  ])('%s reads as %s', (status, state) => {
    expect(deployState({ deployStatus: status })).toBe(state);
  });

  it('dev is "Ishlanmoqda" with the hammer', () => {
    expect(deployInfo('dev')).toMatchObject({ short: 'Ishlanmoqda', full: 'Hali chiqmagan', icon: Hammer, tone: 'neutral' });
  });

  it.each([
    [
      { name: 'a', deployStatus: 'play', deployTrack: 'yopiq-test', deploySource: 'override', deployNote: 'beta' },
      "Google Play'da · trek: yopiq-test · qo'lda tasdiqlangan · beta",
    ],
    [
      { name: 'b', deployStatus: 'web', deployUrl: 'https://b.example', deploySource: 'auto' },
      'Jonli domenda · https://b.example · avto-aniqlangan (taxmin)',
    ],
    [{ name: 'c', deployStatus: 'server', deploySource: 'marker' }, 'Serverda ishlaydi · .orbanet-project.json'],
    [{ name: 'd', deploySource: 'boshqa' }, 'Hali chiqmagan'],
  ])('description of %j', (project, text) => {
    expect(deployDescription(project)).toBe(text);
  });
});

describe('activity kinds', () => {
  it.each([
    ['javob', 'Javob', 'blue'],
    ['release', 'Reliz', 'brand'],
    ['feature', 'Feature', 'green'],
    ['fix', 'Tuzatish', 'warning'],
    ['task', 'Vazifa', 'neutral'],
    [null, 'Vazifa', 'neutral'],
  ])('%s', (kind, label, tone) => {
    expect(activityKind(kind)).toMatchObject({ label, tone });
  });

  it('anything else takes the last row', () => {
    expect(activityKind('other').icon).toBe(SquareCheckBig);
  });
});
