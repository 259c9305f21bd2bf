import type { ButtonHTMLAttributes, ReactNode } from 'react';
import { cn } from '../../lib/cn';
import { Spinner } from './Spinner';

export type ButtonVariant = 'primary' | 'secondary' | 'outline' | 'ghost' | 'dark' | 'danger';
export type ButtonSize = 'sm' | 'md' | 'icon';

const variants: Record<ButtonVariant, string> = {
  primary: 'bg-brand text-white enabled:hover:bg-brand-600 disabled:bg-brand-200',
  secondary:
    'bg-surface-2 border border-subtle text-primary enabled:hover:bg-ink-200 dark:enabled:hover:bg-ink-700 disabled:opacity-50',
  outline: 'border border-strong bg-surface text-primary enabled:hover:bg-surface-2 disabled:opacity-50',
  ghost: 'text-secondary enabled:hover:bg-surface-2 disabled:opacity-50',
  dark: 'bg-ink-900 text-white enabled:hover:bg-ink-800 disabled:opacity-50',
  danger: 'bg-danger text-white enabled:hover:opacity-90 disabled:opacity-50',
};

const sizes: Record<ButtonSize, string> = {
  sm: 'h-9 px-[14px]',
  md: 'h-11 px-5',
  icon: 'size-11',
};

const iconOnlySizes: Record<ButtonSize, string> = {
  sm: 'size-9 px-0',
  md: 'size-11 px-0',
  icon: 'size-11',
};

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  iconOnly?: boolean;
  leftIcon?: ReactNode;
  rightIcon?: ReactNode;
  loading?: boolean;
}

export function Button({
  variant = 'primary',
  size = 'md',
  iconOnly = false,
  leftIcon,
  rightIcon,
  loading = false,
  disabled,
  className,
  children,
  type = 'button',
  ...rest
}: ButtonProps) {
  return (
    <button
      type={type}
      disabled={disabled || loading}
      aria-busy={loading || undefined}
      className={cn(
        'inline-flex shrink-0 items-center justify-center gap-2 rounded-btn text-body-sm font-semibold whitespace-nowrap',
        'transition duration-150 enabled:active:scale-[.98] disabled:cursor-not-allowed',
        'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-brand-300 focus-visible:ring-offset-2 focus-visible:ring-offset-app',
        variants[variant],
        iconOnly ? iconOnlySizes[size] : sizes[size],
        className,
      )}
      {...rest}
    >
      {loading ? <Spinner size={16} /> : leftIcon}
      {children}
      {rightIcon}
    </button>
  );
}
