import { Maximize, Minimize, Sparkles, SquareTerminal, X } from 'lucide-react';
import { useEffect } from 'react';
import { Button } from '../../components/ui/Button';
import { cn } from '../../lib/cn';
import { storageKeys } from '../../lib/storageKeys';
import { useStoredSetting } from '../../lib/viewSetting';
import { GENERAL, type Conversation } from './conversations';
import { bodyHeight, columnChoice, GAP, gridGeometry, HANDLE, TITLE_BAR, type ColumnChoice } from './terminalSize';
import { FullTerminalWindow, GridTerminalWindow } from './TerminalWindow';
import { chatText as t } from './text';
import { term } from './terminalTheme';
import { useInnerHeight, useWidth } from './useViewport';

export interface TerminalGridProps {
  conversations: Conversation[];
  minimised: ReadonlySet<string>;
  onMinimised: (names: ReadonlySet<string>) => void;
  maximised: string | null;
  onMaximised: (name: string | null) => void;
}

const COLUMN_CHOICES: ColumnChoice[] = [2, 3, 4];

/** One terminal-styled window per conversation, minimised ones as bars below. */
export function TerminalGrid({ conversations, minimised, onMinimised, maximised, onMaximised }: TerminalGridProps) {
  const [storedCols, setCols] = useStoredSetting<number>(storageKeys.terminalCols, 3);
  const chosen = columnChoice(storedCols);
  const { ref, width } = useWidth<HTMLDivElement>();
  const innerHeight = useInnerHeight();
  const geometry = gridGeometry(width, chosen);
  const open = conversations.filter((c) => !minimised.has(c.name));
  const bars = conversations.filter((c) => minimised.has(c.name));
  const big = maximised === null ? null : (conversations.find((c) => c.name === maximised) ?? null);

  const without = (name: string) => new Set([...minimised].filter((n) => n !== name));

  return (
    <div className="space-y-3">
      <div className="flex flex-wrap items-center justify-end gap-2">
        <Button
          variant="outline"
          size="sm"
          onClick={() => onMinimised(new Set(conversations.map((c) => c.name)))}
          leftIcon={<Minimize size={16} aria-hidden="true" />}
        >
          {t.collapseAll}
        </Button>
        <Button variant="outline" size="sm" onClick={() => onMinimised(new Set())} leftIcon={<Maximize size={16} aria-hidden="true" />}>
          {t.expandAll}
        </Button>
        <span className="ml-2 text-body-sm text-muted">{t.columns}</span>
        {COLUMN_CHOICES.map((n) => (
          <Button
            key={n}
            variant={n === chosen ? 'dark' : 'outline'}
            size="sm"
            iconOnly
            aria-pressed={n === chosen}
            onClick={() => setCols(n)}
          >
            {n}
          </Button>
        ))}
      </div>
      <div ref={ref} data-testid="terminal-grid" data-columns={geometry.columns}>
        {open.length === 0 && bars.length === 0 && <p className="py-8 text-center text-body-sm text-muted">{t.noProjects}</p>}
        {open.length > 0 && (
          <div className="grid" style={{ gridTemplateColumns: `repeat(${geometry.columns}, minmax(0, 1fr))`, gap: GAP }}>
            {open.map((c) => (
              <GridTerminalWindow
                key={c.name}
                conversation={c}
                autoHeight={geometry.autoHeight}
                innerHeight={innerHeight}
                onMinimise={() => onMinimised(new Set([...minimised, c.name]))}
                onMaximise={() => onMaximised(c.name)}
              />
            ))}
          </div>
        )}
        {bars.length > 0 && (
          <MinimisedBars
            bars={bars}
            colWidth={geometry.colWidth}
            boxHeight={TITLE_BAR + bodyHeight(null, geometry.autoHeight, innerHeight) + HANDLE}
            spaced={open.length > 0}
            onRestore={(name) => onMinimised(without(name))}
          />
        )}
      </div>
      {big && <MaximisedView conversation={big} innerHeight={innerHeight} onClose={() => onMaximised(null)} />}
    </div>
  );
}

function MinimisedBars({
  bars,
  colWidth,
  boxHeight,
  spaced,
  onRestore,
}: {
  bars: Conversation[];
  colWidth: number;
  boxHeight: number;
  spaced: boolean;
  onRestore: (name: string) => void;
}) {
  return (
    <div
      className={cn('flex flex-col flex-wrap content-start overflow-x-auto', spaced && 'mt-3')}
      style={{ height: boxHeight, gap: GAP }}
    >
      {bars.map((c) => {
        const general = c.name === GENERAL;
        return (
          <button
            key={c.name}
            type="button"
            title={t.open}
            onClick={() => onRestore(c.name)}
            className="flex shrink-0 items-center gap-2 rounded-[8px] border px-3 font-mono text-[12px]"
            style={{ width: colWidth, height: TITLE_BAR, background: term.bar, borderColor: general ? term.accent : term.border }}
          >
            {general ? (
              <Sparkles size={14} aria-hidden="true" style={{ color: term.accent }} />
            ) : (
              <SquareTerminal size={14} aria-hidden="true" style={{ color: term.dim }} />
            )}
            <span className="min-w-0 flex-1 truncate text-left font-semibold" style={{ color: general ? term.accent : term.name }}>
              {general ? t.generalName : c.name}
            </span>
            <span style={{ color: term.dim }}>{c.count}</span>
          </button>
        );
      })}
    </div>
  );
}

function MaximisedView({ conversation, innerHeight, onClose }: { conversation: Conversation; innerHeight: number; onClose: () => void }) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [onClose]);

  return (
    <div role="dialog" aria-modal="true" aria-label={conversation.name} className="fixed inset-0 z-50 flex items-center bg-ink-900/80 p-4 backdrop-blur sm:p-6">
      <button
        type="button"
        aria-label={t.close}
        title={t.close}
        onClick={onClose}
        className="absolute top-2 right-2 z-10 flex size-9 items-center justify-center rounded-full bg-ink-700 text-white hover:bg-ink-600"
      >
        <X size={18} aria-hidden="true" />
      </button>
      <FullTerminalWindow conversation={conversation} innerHeight={innerHeight} onRestore={onClose} />
    </div>
  );
}
