import { fill, vocabText } from '../lib/strings';

export interface SparklineProps {
  /** Daily counts, oldest day first. */
  values: number[];
  height?: number;
  color?: string;
}

/** Daily counts as bars standing on the bottom edge; days without any get a faint stub. */
export function Sparkline({ values, height = 40, color = 'var(--brand)' }: SparklineProps) {
  const n = Math.max(1, values.length);
  const max = Math.max(1, ...values.filter(Number.isFinite));
  const slot = 100 / n;
  return (
    <svg
      role="img"
      aria-label={fill(vocabText.sparkLabel, { n: values.length })}
      viewBox="0 0 100 100"
      preserveAspectRatio="none"
      width="100%"
      height={height}
      className="block"
    >
      {values.map((count, i) => {
        const x = i * slot + 1;
        const width = Math.max(0, slot - 2);
        if (!count || !Number.isFinite(count) || count <= 0) {
          return (
            <rect
              key={i}
              data-kind="stub"
              x={x}
              y={100 - 1.5}
              width={width}
              height={1.5}
              rx={0.8}
              fill="var(--border-strong)"
              opacity={0.55}
            />
          );
        }
        const h = Math.max(2, (count / max) * 98);
        return <rect key={i} data-kind="bar" x={x} y={100 - h} width={width} height={h} rx={0.8} fill={color} />;
      })}
    </svg>
  );
}
