import type { ReactNode } from 'react';
import { cn } from '../lib/cn';
import { category } from '../lib/vocab';
import { toneClasses } from './ui/Badge';

/** The category's icon (or `icon`, drawn in its place) on a tile in the category's tone. */
export function CategoryTile({
  categoryKey,
  size,
  className,
  icon,
}: {
  categoryKey?: string;
  size: number;
  className?: string;
  icon?: ReactNode;
}) {
  const info = category(categoryKey);
  const Icon = info.icon;
  return (
    <span
      aria-hidden="true"
      style={{ width: size, height: size }}
      className={cn('inline-flex shrink-0 items-center justify-center rounded-btn', toneClasses[info.tone], className)}
    >
      {icon ?? <Icon size={Math.round(size / 2)} />}
    </span>
  );
}
