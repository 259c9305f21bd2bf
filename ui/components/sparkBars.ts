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
 * cut to half the width and to half the height separately.
 */
export function roundedRectsPath(rects: readonly SparkRect[], radius = RADIUS): string {
  return rects
    .filter((r) => r.width > 0 && r.height > 0)
    .map(({ x, y, width: w, height: h }) => {
      const rx = Math.min(radius, w / 2);
      const ry = Math.min(radius, h / 2);
      const arc = (dx: number, dy: number) => `a${num(rx)} ${num(ry)} 0 0 1 ${num(dx)} ${num(dy)}`;
      return (
        `M${num(x + rx)} ${num(y)}h${num(w - 2 * rx)}${arc(rx, ry)}v${num(h - 2 * ry)}${arc(-rx, ry)}` +
        `h${num(-(w - 2 * rx))}${arc(-rx, -ry)}v${num(-(h - 2 * ry))}${arc(rx, -ry)}z`
      );
    })
    .join('');
}
