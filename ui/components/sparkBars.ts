// Geometry of the sparkline in its 100 × 100 box: one rounded bar or stub per day, each kind
// drawn as a single path so that a list of many sparklines stays a handful of elements.

export interface SparkRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

const RADIUS = 0.8;
const STUB_HEIGHT = 1.5;

/** Bars for days with commits, scaled to the largest count with a floor of 2; stubs for the rest. */
export function sparkBars(values: readonly number[]): { bars: SparkRect[]; stubs: SparkRect[] } {
  const n = Math.max(1, values.length);
  const max = Math.max(1, ...values.filter(Number.isFinite));
  const slot = 100 / n;
  const width = Math.max(0, slot - 2);
  const bars: SparkRect[] = [];
  const stubs: SparkRect[] = [];
  values.forEach((count, i) => {
    const x = i * slot + 1;
    if (!count || !Number.isFinite(count) || count <= 0) {
      stubs.push({ x, y: 100 - STUB_HEIGHT, width, height: STUB_HEIGHT });
      return;
    }
    const height = Math.max(2, (count / max) * 98);
    bars.push({ x, y: 100 - height, width, height });
  });
  return { bars, stubs };
}

const num = (v: number) => String(Math.round(v * 1000) / 1000);

/**
 * Path data for the rectangles with corners rounded as `<rect rx>` rounds them: the radius is
 * cut to half the width and to half the height separately. The corners' text is made once for
 * each size of rectangle, since a chart's bars share their width.
 */
export function roundedRectsPath(rects: readonly SparkRect[], radius = RADIUS): string {
  let lastW = Number.NaN;
  let lastRy = Number.NaN;
  let rx = 0;
  let top = '';
  let middle = '';
  let end = '';
  let d = '';
  for (const { x, y, width: w, height: h } of rects) {
    if (!(w > 0 && h > 0)) continue;
    const ry = Math.min(radius, h / 2);
    if (w !== lastW || ry !== lastRy) {
      lastW = w;
      lastRy = ry;
      rx = Math.min(radius, w / 2);
      const arc = (dx: number, dy: number) => `a${num(rx)} ${num(ry)} 0 0 1 ${num(dx)} ${num(dy)}`;
      top = `h${num(w - 2 * rx)}${arc(rx, ry)}v`;
      middle = `${arc(-rx, ry)}h${num(-(w - 2 * rx))}${arc(-rx, -ry)}v`;
      end = `${arc(rx, -ry)}z`;
    }
    d += `M${num(x + rx)} ${num(y)}${top}${num(h - 2 * ry)}${middle}${num(-(h - 2 * ry))}${end}`;
  }
  return d;
}
