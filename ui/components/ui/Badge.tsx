import type { HTMLAttributes } from 'react';
import { cn } from '../../lib/cn';
import type { Tone } from '../../lib/vocab';

export const toneClasses: Record<Tone, string> = {
  success: 'bg-success-tint text-success',
  warning: 'bg-warning-tint text-amber-700 dark:text-yellow',
  danger: 'bg-danger-tint text-danger',
  info: 'bg-info-tint text-info',
  neutral: 'bg-ink-100 text-ink-600 dark:text-ink-300',
  gray: 'bg-ink-100 text-ink-600 dark:text-ink-300',
  brand: 'bg-brand-50 text-brand-700 dark:text-brand-300',
  green: 'bg-green-tint text-green',
  blue: 'bg-blue-tint text-blue',
  yellow: 'bg-yellow-tint text-amber-700 dark:text-yellow',
  red: 'bg-red-tint text-red',
  purple: 'bg-purple-tint text-purple',
  pink: 'bg-pink-tint text-pink',
  sky: 'bg-sky-tint text-green',
};

const sizes = {
  md: 'text-body-xs rounded-pill px-2.5 py-1 gap-1.5',
  sm: 'text-[11px] leading-none rounded-[6px] px-1.5 py-0.5 gap-1',
} as const;

export interface BadgeProps extends HTMLAttributes<HTMLSpanElement> {
  tone?: Tone;
  size?: keyof typeof sizes;
  dot?: boolean;
}

export function Badge({ tone = 'neutral', size = 'md', dot = false, className, children, ...rest }: BadgeProps) {
  return (
    <span
      className={cn('inline-flex items-center font-semibold whitespace-nowrap', sizes[size], toneClasses[tone], className)}
      {...rest}
    >
      {dot && <span aria-hidden="true" className="size-1.5 shrink-0 rounded-full bg-current" />}
      {children}
    </span>
  );
}
