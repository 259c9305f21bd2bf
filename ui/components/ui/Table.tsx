import { ChevronDown, ChevronUp, ChevronsUpDown } from 'lucide-react';
import type { HTMLAttributes, ReactNode, TdHTMLAttributes, ThHTMLAttributes } from 'react';
import { cn } from '../../lib/cn';

export function Table({ className, ...rest }: HTMLAttributes<HTMLTableElement>) {
  return (
    <div className="w-full overflow-x-auto">
      <table className={cn('w-full border-collapse', className)} {...rest} />
    </div>
  );
}

export function THead({ className, ...rest }: HTMLAttributes<HTMLTableSectionElement>) {
  return <thead className={cn('bg-surface-2', className)} {...rest} />;
}

export function TBody({ className, ...rest }: HTMLAttributes<HTMLTableSectionElement>) {
  return <tbody className={cn('divide-y divide-subtle', className)} {...rest} />;
}

const thClass = 'px-4 py-3 text-left text-body-xs font-semibold tracking-wider whitespace-nowrap text-faint uppercase';

export function Th({ className, ...rest }: ThHTMLAttributes<HTMLTableCellElement>) {
  return <th className={cn(thClass, className)} {...rest} />;
}

export type SortDirection = 'asc' | 'desc' | null;

export function SortableTh({
  label,
  direction,
  onSort,
  className,
}: {
  label: ReactNode;
  direction: SortDirection;
  onSort: () => void;
  className?: string;
}) {
  const Icon = direction === 'asc' ? ChevronUp : direction === 'desc' ? ChevronDown : ChevronsUpDown;
  const ariaSort = direction === 'asc' ? 'ascending' : direction === 'desc' ? 'descending' : undefined;
  return (
    <th className={cn(thClass, className)} aria-sort={ariaSort}>
      <button type="button" onClick={onSort} className="inline-flex items-center gap-1 uppercase hover:text-primary">
        {label}
        <Icon aria-hidden="true" size={14} />
      </button>
    </th>
  );
}

export function Td({ className, ...rest }: TdHTMLAttributes<HTMLTableCellElement>) {
  return <td className={cn('overflow-hidden px-4 py-3 align-middle text-body-sm', className)} {...rest} />;
}
