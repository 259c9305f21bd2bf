import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Spinner } from '../../components/ui/Spinner';
import { syncActivity, type ProjectRecord, type ProjectsDocument } from '../../lib/host';
import { storageKeys } from '../../lib/storageKeys';
import { useStoredSetting } from '../../lib/viewSetting';
import { useJournal } from '../activity/useJournal';
import { ChatView } from './ChatView';
import { buildConversations, orderConversations, sortKey } from './conversations';
import { HookBanner } from './HookBanner';
import { TerminalGrid } from './TerminalGrid';
import { autoChoices, chatText as t } from './text';
import { Toolbar, type ChatViewKind } from './Toolbar';

const NO_PROJECTS: ProjectRecord[] = [];

/** The stored reload interval when it is one of the offered choices, else off. */
function autoInterval(value: unknown): number {
  return autoChoices.some((c) => c.value === value) ? (value as number) : 0;
}

/** Starts the cross-machine synchronisation; a request while one runs is dropped. */
function useSync() {
  const [syncing, setSyncing] = useState(false);
  const running = useRef(false);
  const sync = useCallback(() => {
    if (running.current) return;
    running.current = true;
    setSyncing(true);
    void syncActivity().finally(() => {
      running.current = false;
      setSyncing(false);
    });
  }, []);
  return { syncing, sync };
}

/** The journal per project, as a chat or as a grid of terminal windows. */
export function ConversationsPage({ data }: { data?: ProjectsDocument | null }) {
  const [view, setView] = useStoredSetting<string>(storageKeys.chatView, 'chat');
  const [sort, setSort] = useStoredSetting<string>(storageKeys.chatSort, 'recent');
  const [showGeneral, setShowGeneral] = useStoredSetting<boolean>(storageKeys.chatCommon, true);
  const [auto, setAuto] = useStoredSetting<number>(storageKeys.chatAuto, 0);
  const [bannerDismissed, setBannerDismissed] = useState(false);
  const [minimised, setMinimised] = useState<ReadonlySet<string>>(() => new Set());
  const [maximised, setMaximised] = useState<string | null>(null);
  const { entries, loading, load } = useJournal();
  const { syncing, sync } = useSync();

  const interval = autoInterval(auto);
  useEffect(() => {
    if (interval === 0) return;
    const timer = setInterval(load, interval);
    return () => clearInterval(timer);
  }, [interval, load]);

  const projects = data?.projects ?? NO_PROJECTS;
  const general = showGeneral !== false;
  const conversations = useMemo(
    () => (entries ? orderConversations(buildConversations(projects, entries), sort, general) : null),
    [projects, entries, sort, general],
  );
  const currentView: ChatViewKind = view === 'terminal' ? 'terminal' : 'chat';

  return (
    <div className="space-y-4">
      <HookBanner dismissed={bannerDismissed} onDismiss={() => setBannerDismissed(true)} onInstalled={load} />
      <Toolbar
        loading={loading}
        onRefresh={load}
        syncing={syncing}
        onSync={sync}
        auto={interval}
        onAuto={setAuto}
        sort={sortKey(sort)}
        onSort={setSort}
        showGeneral={general}
        onShowGeneral={setShowGeneral}
        view={currentView}
        onView={setView}
      />
      {conversations === null ? (
        <div className="flex items-center gap-2 py-10 text-body-sm text-muted">
          <Spinner /> {t.loading}
        </div>
      ) : currentView === 'chat' ? (
        <ChatView conversations={conversations} />
      ) : (
        <TerminalGrid
          conversations={conversations}
          minimised={minimised}
          onMinimised={setMinimised}
          maximised={maximised}
          onMaximised={setMaximised}
        />
      )}
    </div>
  );
}
