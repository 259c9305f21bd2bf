import { useId, type InputHTMLAttributes, type ReactNode } from 'react';
import { cn } from '../../lib/cn';

export interface TextInputProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'size'> {
  label?: ReactNode;
  leftIcon?: ReactNode;
  rightSlot?: ReactNode;
  helper?: ReactNode;
  error?: ReactNode;
}

export function TextInput({ label, leftIcon, rightSlot, helper, error, disabled, className, id, ...rest }: TextInputProps) {
  const autoId = useId();
  const inputId = id ?? autoId;
  const noteId = `${inputId}-note`;
  const note = error || helper;
  return (
    <div className={className}>
      {label && (
        <label htmlFor={inputId} className="mb-1.5 block text-body-sm font-semibold text-primary">
          {label}
        </label>
      )}
      <div
        className={cn(
          'flex h-11 items-center gap-2 rounded-control border bg-surface px-3 transition',
          error
            ? 'border-danger ring-2 ring-danger/20'
            : 'border-strong focus-within:border-brand focus-within:ring-2 focus-within:ring-brand/30',
          disabled && 'pointer-events-none bg-surface-2 opacity-50',
        )}
      >
        {leftIcon && <span className="flex shrink-0 text-ink-400">{leftIcon}</span>}
        <input
          id={inputId}
          disabled={disabled}
          aria-invalid={error ? true : undefined}
          aria-describedby={note ? noteId : undefined}
          className="h-full min-w-0 flex-1 bg-transparent text-body-md text-primary outline-none placeholder:text-ink-400"
          {...rest}
        />
        {rightSlot && <span className="flex shrink-0 text-ink-400">{rightSlot}</span>}
      </div>
      {note && (
        <p id={noteId} className={cn('mt-1.5 text-body-xs', error ? 'text-danger' : 'text-muted')}>
          {note}
        </p>
      )}
    </div>
  );
}
