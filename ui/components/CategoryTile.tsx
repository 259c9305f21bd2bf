import { cn } from '../lib/cn';
import { category } from '../lib/vocab';
import { toneClasses } from './ui/Badge';

/** The category's icon on a tile in the category's tone. */
export function CategoryTile({ categoryKey, size, className }: { categoryKey?: string; size: number; className?: string }) {
  const info = category(categoryKey);
  const Icon = info.icon;
  return (
    <span
      aria-hidden="true"
      style={{ width: size, height: size }}
      className={cn('inline-flex shrink-0 items-center justify-center rounded-btn', toneClasses[info.tone], className)}
    >
      <Icon size={Math.round(size / 2)} />
    </span>
  );
}
