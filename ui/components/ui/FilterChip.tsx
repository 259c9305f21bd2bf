import type { ButtonHTMLAttributes } from 'react';
import { cn } from '../../lib/cn';

export interface FilterChipProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  active: boolean;
}

export function FilterChip({ active, className, type = 'button', ...rest }: FilterChipProps) {
  return (
    <button
      type={type}
      aria-pressed={active}
      className={cn(
        'inline-flex items-center gap-1.5 rounded-pill border px-3 py-1.5 text-body-sm font-semibold transition',
        active
          ? 'border-brand bg-brand-50 text-brand-700 dark:bg-brand/14 dark:text-brand-300'
          : 'border-subtle bg-surface text-muted hover:bg-surface-2',
        className,
      )}
      {...rest}
    />
  );
}
