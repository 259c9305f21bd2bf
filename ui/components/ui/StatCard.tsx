import type { KeyboardEvent, ReactNode } from 'react';
import { cn } from '../../lib/cn';
import { Card } from './Card';

export interface StatCardProps {
  label: ReactNode;
  value: ReactNode;
  compact?: boolean;
  onClick?: () => void;
  className?: string;
  children?: ReactNode;
}

export function StatCard({ label, value, compact = false, onClick, className, children }: StatCardProps) {
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onClick?.();
    }
  };
  const action = onClick
    ? { role: 'button', tabIndex: 0, onClick, onKeyDown }
    : {};
  return (
    <Card
      className={cn(
        compact ? 'p-3' : 'p-4',
        onClick && 'cursor-pointer transition hover:bg-surface-2 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-brand-300',
        className,
      )}
      {...action}
    >
      <div className="text-body-sm font-semibold text-muted">{label}</div>
      <div className={cn('font-bold text-primary', compact ? 'mt-1 text-body-xl' : 'mt-2 text-display-5')}>{value}</div>
      {children}
    </Card>
  );
}
