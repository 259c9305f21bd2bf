import type { HTMLAttributes, ReactNode } from 'react';
import { cn } from '../../lib/cn';

export type CardPadding = 'none' | 'sm' | 'md' | 'lg';

const paddings: Record<CardPadding, string> = { none: '', sm: 'p-4', md: 'p-5', lg: 'p-6' };

export interface CardProps extends HTMLAttributes<HTMLDivElement> {
  padding?: CardPadding;
  /** Same as padding "lg". */
  padded?: boolean;
}

export function Card({ padding = 'none', padded = false, className, ...rest }: CardProps) {
  return (
    <div
      className={cn(
        'rounded-card border border-subtle bg-surface shadow-card',
        paddings[padded ? 'lg' : padding],
        className,
      )}
      {...rest}
    />
  );
}

/** A card's heading: an optional icon before the title. */
export function CardTitle({ icon, children }: { icon?: ReactNode; children: ReactNode }) {
  return (
    <h3 className="mb-3 flex items-center gap-2 text-body-md font-semibold text-primary">
      {icon}
      {children}
    </h3>
  );
}
