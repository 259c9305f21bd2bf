import { cn } from '../../lib/cn';

export interface SelectOption {
  value: string;
  label: string;
}

/** A compact native select; an active filter shows in brand colours. */
export function FilterSelect({
  name,
  value,
  options,
  onChange,
  active = false,
}: {
  name: string;
  value: string;
  options: SelectOption[];
  onChange: (value: string) => void;
  active?: boolean;
}) {
  // A value from the address that no option carries still shows as itself.
  const list = options.some((o) => o.value === value) ? options : [...options, { value, label: value }];
  return (
    <select
      aria-label={name}
      value={value}
      onChange={(e) => onChange(e.target.value)}
      className={cn(
        'h-9 max-w-[160px] min-w-0 cursor-pointer truncate rounded-btn border bg-surface px-2.5 text-body-sm font-semibold transition outline-none',
        'focus-visible:ring-2 focus-visible:ring-brand-300',
        active ? 'border-brand/50 bg-brand/6 text-brand' : 'border-strong text-secondary hover:bg-surface-2',
      )}
    >
      {list.map((o) => (
        <option key={o.value} value={o.value}>
          {o.label}
        </option>
      ))}
    </select>
  );
}
