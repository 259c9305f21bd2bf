import { describe, expect, it } from 'vitest';
import { ITEM_MIN_HEIGHT, NEAR_MARGIN, firstScreenCount } from './firstScreen';

describe('first screen of a long list', () => {
  it.each([
    ['a common window', 900, 24],
    ['a small window', 720, 20],
    ['a tall window', 1440, 33],
    ['no height known', 0, 24],
    ['a height that is not a number', Number.NaN, 24],
  ])('%s (%d px) draws %d items', (_name, height, count) => {
    expect(firstScreenCount(height)).toBe(count);
  });

  it.each([300, 720, 900, 1081, 2160])('the items drawn for %d px reach past the visible area and its margin', (height) => {
    expect(firstScreenCount(height) * ITEM_MIN_HEIGHT).toBeGreaterThanOrEqual(height + NEAR_MARGIN);
  });
});
