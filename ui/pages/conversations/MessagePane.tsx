import { MessagesSquare, Sparkles } from 'lucide-react';
import { useMemo } from 'react';
import { Card } from '../../components/ui/Card';
import { fill } from '../../lib/strings';
import { entryMatches, GENERAL, type Conversation } from './conversations';
import { MessageBubble } from './MessageBubble';
import { chatText as t } from './text';
import { useStickToBottom } from './useStickToBottom';

export interface MessagePaneProps {
  conversation: Conversation | null;
  query: string;
}

export function MessagePane({ conversation, query }: MessagePaneProps) {
  if (!conversation) {
    return (
      <Card className="flex min-h-0 flex-col items-center justify-center gap-2 p-6 text-center">
        <MessagesSquare size={32} aria-hidden="true" className="text-faint" />
        <p className="text-body-md font-semibold text-primary">{t.pickTitle}</p>
        <p className="text-body-sm text-muted">{t.pickText}</p>
      </Card>
    );
  }
  return <OpenConversation conversation={conversation} query={query} />;
}

function OpenConversation({ conversation: c, query }: { conversation: Conversation; query: string }) {
  const general = c.name === GENERAL;
  const shown = useMemo(() => {
    const oldestFirst = [...c.entries].reverse();
    return query === '' ? oldestFirst : oldestFirst.filter((entry) => entryMatches(entry, query));
  }, [c.entries, query]);
  const { ref, onScroll } = useStickToBottom<HTMLDivElement>(c.count, c.name);
  const Icon = general ? Sparkles : MessagesSquare;

  return (
    <Card className="flex min-h-0 flex-col overflow-hidden">
      <div className="flex items-center gap-3 border-b border-subtle px-4 py-3">
        <span
          className={
            general
              ? 'flex size-9 items-center justify-center rounded-control bg-brand/12 text-brand'
              : 'flex size-9 items-center justify-center rounded-control bg-surface-2 text-secondary'
          }
        >
          <Icon size={18} aria-hidden="true" />
        </span>
        <div className="min-w-0">
          <h2 className="truncate text-body-md font-bold text-primary">{general ? t.general : c.name}</h2>
          <p className="text-body-xs text-muted">
            {query !== '' ? fill(t.countMatches, { matches: shown.length, count: c.count }) : fill(t.count, { count: c.count })}
          </p>
        </div>
      </div>
      <div ref={ref} onScroll={onScroll} className="min-h-0 flex-1 overflow-y-auto p-4">
        {shown.length === 0 ? (
          <p className="py-8 text-center text-body-sm text-muted">{query !== '' ? t.emptySearch : t.empty}</p>
        ) : (
          <ol key={c.name} aria-label={general ? t.general : c.name} className="space-y-3">
            {shown.map((entry, i) => (
              <MessageBubble key={i} entry={entry} query={query} general={general} />
            ))}
          </ol>
        )}
      </div>
    </Card>
  );
}
