import { Search, Sparkles } from 'lucide-react';
import { Card } from '../../components/ui/Card';
import { TextInput } from '../../components/ui/TextInput';
import { cn } from '../../lib/cn';
import { fill } from '../../lib/strings';
import { GENERAL, type Conversation } from './conversations';
import { chatText as t } from './text';
import { timeText } from './time';

export interface ConversationListProps {
  listed: Conversation[];
  searching: boolean;
  search: string;
  onSearch: (search: string) => void;
  selected: string | null;
  onSelect: (name: string) => void;
}

export function ConversationList({ listed, searching, search, onSearch, selected, onSelect }: ConversationListProps) {
  return (
    <Card className="flex min-h-0 flex-col overflow-hidden">
      <div className="space-y-2 border-b border-subtle p-3">
        <TextInput
          type="search"
          aria-label={t.searchPlaceholder}
          placeholder={t.searchPlaceholder}
          value={search}
          onChange={(event) => onSearch(event.target.value)}
          leftIcon={<Search size={18} aria-hidden="true" />}
        />
        {searching && <p className="px-1 text-body-xs text-muted">{fill(t.found, { n: listed.length })}</p>}
      </div>
      <ul className="min-h-0 flex-1 space-y-1 overflow-y-auto p-2">
        {listed.length === 0 && <li className="p-3 text-body-sm text-muted">{t.noMatch}</li>}
        {listed.map((c) => (
          <li key={c.name}>
            <ConversationItem conversation={c} searching={searching} selected={c.name === selected} onSelect={onSelect} />
          </li>
        ))}
      </ul>
    </Card>
  );
}

function ConversationItem({
  conversation: c,
  searching,
  selected,
  onSelect,
}: {
  conversation: Conversation;
  searching: boolean;
  selected: boolean;
  onSelect: (name: string) => void;
}) {
  const general = c.name === GENERAL;
  const pill = searching ? c.matchCount : c.count;
  return (
    <button
      type="button"
      aria-pressed={selected}
      onClick={() => onSelect(c.name)}
      className={cn(
        'flex w-full items-center gap-2 rounded-control border px-3 py-2 text-left transition',
        general ? 'border-brand/30 bg-brand/5' : 'border-transparent',
        selected ? 'bg-brand/12 text-brand-700 dark:text-brand-300' : 'hover:bg-surface-2',
      )}
    >
      {general && <Sparkles size={16} aria-hidden="true" className="shrink-0 text-brand" />}
      <span className="min-w-0 flex-1">
        <span className={cn('block truncate text-body-sm font-semibold', general ? 'text-brand' : !selected && 'text-primary')}>
          {general ? t.general : c.name}
        </span>
        <span className="block truncate text-body-xs text-faint">{c.count > 0 ? timeText(c.lastMs) : t.noEntries}</span>
      </span>
      {pill > 0 && (
        <span
          className={cn(
            'shrink-0 rounded-pill px-2 py-0.5 text-body-xs font-semibold',
            searching ? 'bg-warning-tint text-amber-700 dark:text-yellow' : 'bg-surface-2 text-muted',
          )}
        >
          {pill}
        </span>
      )}
    </button>
  );
}
