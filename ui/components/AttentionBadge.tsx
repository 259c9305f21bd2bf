import { attention } from '../lib/vocab';
import { Badge } from './ui/Badge';

/** An attention code's label in its tone; a code the page does not know shows as itself. */
export function AttentionBadge({ code, size = 'md', className }: { code: string; size?: 'md' | 'sm'; className?: string }) {
  const info = attention(code);
  return (
    <Badge tone={info.tone} size={size} className={className} title={info.label}>
      <span className="truncate">{info.label}</span>
    </Badge>
  );
}
