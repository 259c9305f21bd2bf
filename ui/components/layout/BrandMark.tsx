import { Zap } from 'lucide-react';

export function BrandMark() {
  return (
    <span
      aria-hidden="true"
      className="flex size-9 shrink-0 items-center justify-center rounded-[12px] bg-brand text-white shadow-[0_4px_12px_rgba(249,115,22,0.4)]"
    >
      <Zap size={18} fill="currentColor" />
    </span>
  );
}
