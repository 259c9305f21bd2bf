import { describe, expect, it } from 'vitest';
import { ABOVE_LIST, ITEM_MIN_HEIGHT, firstScreenCount } from './firstScreen';

describe('first screen of a long list', () => {
  it.each([
    ['a common window', 900, 11],
    ['a small window', 720, 8],
    ['a tall window', 1440, 20],
    ['a tiny window', 40, 1],
    ['no height known', 0, 11],
    ['a height that is not a number', Number.NaN, 11],
  ])('%s (%d px) draws %d items', (_name, height, count) => {
    expect(firstScreenCount(height)).toBe(count);
  });

  it.each([300, 720, 900, 1081, 2160])('the items drawn for %d px fill the visible list', (height) => {
    expect(firstScreenCount(height) * ITEM_MIN_HEIGHT).toBeGreaterThanOrEqual(height - ABOVE_LIST);
  });
});
