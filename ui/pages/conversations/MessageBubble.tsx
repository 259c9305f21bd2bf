import { ChevronDown, MonitorSmartphone } from 'lucide-react';
import { useState } from 'react';
import { Badge } from '../../components/ui/Badge';
import { cn } from '../../lib/cn';
import type { ActivityEntry } from '../../lib/host';
import type { Tone } from '../../lib/vocab';
import { chatKind, entryTime, summaryView } from './conversations';
import { Highlight } from './Highlight';
import { timeText } from './time';

export interface MessageBubbleProps {
  entry: ActivityEntry;
  query: string;
  general: boolean;
}

export function MessageBubble({ entry, query, general }: MessageBubbleProps) {
  const [open, setOpen] = useState(false);
  const kind = chatKind(entry.kind);
  const summary = summaryView(entry, query);
  const project = (entry.project ?? '').trim();

  return (
    <li className="w-fit max-w-[88%] rounded-2xl rounded-tl-[2px] border border-subtle bg-surface-2 px-4 py-3">
      <div className="flex flex-wrap items-center gap-2">
        <Badge tone={kind.tone as Tone} size="sm">
          {kind.label}
        </Badge>
        {general && project !== '' && (
          <span className="rounded-pill bg-surface px-2 py-0.5 text-body-xs font-semibold text-muted">{project}</span>
        )}
        {entry.machine && (
          <span className="inline-flex items-center gap-1 rounded-pill bg-blue-tint px-2 py-0.5 text-body-xs font-semibold text-blue">
            <MonitorSmartphone size={12} aria-hidden="true" />
            {entry.machine}
          </span>
        )}
        <span className="min-w-0 font-semibold text-primary">
          <Highlight text={entry.title ?? ''} query={query} />
        </span>
      </div>
      {summary &&
        (summary.toggle ? (
          <button
            type="button"
            aria-expanded={open}
            onClick={() => setOpen((o) => !o)}
            className="mt-1.5 flex w-full items-start gap-2 text-left text-body-sm text-secondary"
          >
            <span className={cn('min-w-0 flex-1 whitespace-pre-line', !open && 'line-clamp-3')}>
              <Highlight text={summary.text} query={query} />
            </span>
            <ChevronDown size={16} aria-hidden="true" className={cn('mt-0.5 shrink-0 text-faint transition', open && 'rotate-180')} />
          </button>
        ) : (
          <p className="mt-1.5 text-body-sm whitespace-pre-line text-secondary">
            <Highlight text={summary.text} query={query} />
          </p>
        ))}
      <p className="mt-1.5 text-right text-body-xs text-faint">{timeText(entryTime(entry))}</p>
    </li>
  );
}
