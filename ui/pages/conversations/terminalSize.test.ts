import { describe, expect, it } from 'vitest';
import { bodyHeight, columnChoice, draggedHeight, gridGeometry } from './terminalSize';

describe('terminal grid columns', () => {
  it.each([
    [639, 4, 1],
    [639, 2, 1],
    [900, 4, 2],
    [900, 3, 2],
    [900, 2, 2],
    [1100, 4, 3],
    [1100, 2, 2],
    [1400, 4, 4],
    [1400, 3, 3],
  ])('%i px with %i chosen shows %i', (width, chosen, columns) => {
    expect(gridGeometry(width, chosen).columns).toBe(columns);
  });

  it.each([
    [639, 3, 639, 359],
    [900, 3, 444, 250],
    [1100, 3, (1100 - 24) / 3, 202],
    [1400, 4, (1400 - 36) / 4, 192],
  ])('%i px, %i chosen: column %f px, automatic body %i px', (width, chosen, colWidth, auto) => {
    const g = gridGeometry(width, chosen);
    expect(g.colWidth).toBeCloseTo(colWidth);
    expect(g.autoHeight).toBe(auto);
  });

  it('uses 1280 for the rule and 320 px columns before the first measurement', () => {
    expect(gridGeometry(null, 4)).toEqual({ columns: 4, colWidth: 320, autoHeight: 180 });
  });

  it.each([
    [2, 2],
    [4, 4],
    [5, 3],
    ['4', 3],
    [null, 3],
  ])('stored column choice %o counts as %i', (stored, choice) => {
    expect(columnChoice(stored)).toBe(choice);
  });
});

describe('terminal body height', () => {
  // auto 200: cap = min(window limit, 320)
  it.each([
    ['no stored height: automatic', null, 200, 900, 200],
    ['stored below 90 is raised to 90', 40, 200, 900, 90],
    ['stored within the limits', 250, 200, 900, 250],
    ['stored above 1.6 times automatic shows the cap', 600, 200, 900, 320],
    ['a short window caps below 1.6 times automatic', 600, 200, 500, 280],
    ['window limit never below 160, but the body never taller than window minus 220', 600, 200, 300, 80],
    ['automatic height is held under window minus 220 as well', null, 400, 500, 280],
  ])('%s', (_name, stored, auto, innerHeight, expected) => {
    expect(bodyHeight(stored, auto, innerHeight)).toBe(expected);
  });

  it.each([
    ['drag down adds the movement, rounded', 200, 55.4, 900, 255],
    ['may exceed the 1.6x cap up to the window limit', 200, 400, 900, 600],
    ['clamped at the window limit', 200, 900, 900, 680],
    ['clamped at 90', 200, -500, 900, 90],
    ['window limit is at least 160', 100, 300, 200, 160],
  ])('%s', (_name, start, dy, innerHeight, expected) => {
    expect(draggedHeight(start, dy, innerHeight)).toBe(expected);
  });
});
