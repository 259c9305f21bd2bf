import { fill, vocabText } from '../lib/strings';
import { roundedRectsPath, sparkBars } from './sparkBars';

export interface SparklineProps {
  /** Daily counts, oldest day first. */
  values: number[];
  height?: number;
  color?: string;
}

/** Daily counts as bars standing on the bottom edge; days without any get a faint stub. */
export function Sparkline({ values, height = 40, color = 'var(--brand)' }: SparklineProps) {
  const { bars, stubs } = sparkBars(values);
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
      {stubs.length > 0 && (
        <path data-kind="stub" d={roundedRectsPath(stubs)} fill="var(--border-strong)" opacity={0.55} />
      )}
      {bars.length > 0 && <path data-kind="bar" d={roundedRectsPath(bars)} fill={color} />}
    </svg>
  );
}
