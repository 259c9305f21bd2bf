import { useMemo, useState } from 'react';
import { nextSelection, normaliseQuery, searchConversations, type Conversation } from './conversations';
import { ConversationList } from './ConversationList';
import { MessagePane } from './MessagePane';

interface Selection {
  name: string | null;
  /** The conversations list the selection was last checked against. */
  checked: readonly Conversation[] | null;
}

/** The conversation list beside the message pane of the selected conversation. */
export function ChatView({ conversations }: { conversations: Conversation[] }) {
  const [search, setSearch] = useState('');
  const query = normaliseQuery(search);
  const listed = useMemo(() => searchConversations(conversations, query), [conversations, query]);
  const [selection, setSelection] = useState<Selection>({ name: null, checked: null });

  // Every rebuilt list re-checks the selection; a change of the search alone does not.
  let selected = selection.name;
  if (selection.checked !== conversations) {
    selected = nextSelection(selection.name, conversations, listed);
    setSelection({ name: selected, checked: conversations });
  }
  const conversation = conversations.find((c) => c.name === selected) ?? null;

  return (
    <div className="grid h-[calc(100vh-210px)] min-h-[440px] grid-rows-2 gap-4 lg:grid-cols-[320px_minmax(0,1fr)] lg:grid-rows-1">
      <ConversationList
        listed={listed}
        searching={query !== ''}
        search={search}
        onSearch={setSearch}
        selected={selected}
        onSelect={(name) => setSelection({ name, checked: conversations })}
      />
      <MessagePane conversation={conversation} query={query} />
    </div>
  );
}
