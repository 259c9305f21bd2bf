import { Maximize2, Minimize2, Minus, RotateCcw, Sparkles, SquareTerminal } from 'lucide-react';
import { useRef, type CSSProperties, type PointerEvent as ReactPointerEvent, type ReactNode } from 'react';
import { cn } from '../../lib/cn';
import { storageKeys } from '../../lib/storageKeys';
import { fill } from '../../lib/strings';
import { useStoredSetting } from '../../lib/viewSetting';
import { GENERAL, type Conversation } from './conversations';
import { bodyHeight, draggedHeight, storedHeight, TITLE_BAR, TOP_RESERVE } from './terminalSize';
import { TerminalText } from './TerminalText';
import { chatText as t } from './text';
import { term } from './terminalTheme';
import { useNearView } from './useNearView';
import { useStickToBottom } from './useStickToBottom';

function BarButton({ label, icon, onClick }: { label: string; icon: ReactNode; onClick: () => void }) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      onClick={onClick}
      className="flex size-6 items-center justify-center rounded-[6px] hover:bg-white/10"
      style={{ color: term.dim }}
    >
      {icon}
    </button>
  );
}

function frameStyle(general: boolean): CSSProperties {
  return {
    background: term.bg,
    color: term.text,
    borderColor: general ? term.accent : term.border,
    boxShadow: general ? `0 0 0 1px ${term.accent}55, 0 20px 25px -5px rgba(0,0,0,.35)` : undefined,
  };
}

function TitleBar({ c, children }: { c: Conversation; children: ReactNode }) {
  const general = c.name === GENERAL;
  return (
    <div
      className="flex shrink-0 items-center gap-2 border-b px-3"
      style={{ height: TITLE_BAR, background: term.bar, borderColor: term.border }}
    >
      <span className="flex shrink-0 gap-1.5" aria-hidden="true">
        {term.dots.map((color) => (
          <span key={color} className="size-2.5 rounded-full" style={{ background: color }} />
        ))}
      </span>
      {general ? (
        <Sparkles size={14} aria-hidden="true" className="shrink-0" style={{ color: term.accent }} />
      ) : (
        <SquareTerminal size={14} aria-hidden="true" className="shrink-0" style={{ color: term.dim }} />
      )}
      <h3 className="min-w-0 truncate font-mono text-[12px] font-semibold" style={{ color: general ? term.accent : term.name }}>
        {general ? t.generalTitle : c.name}
      </h3>
      <span className="shrink-0 font-mono text-[10px]" style={{ color: term.dim }}>
        {c.count > 0 ? fill(t.count, { count: c.count }) : t.termEmpty}
      </span>
      <span className="ml-auto flex shrink-0 items-center gap-0.5">{children}</span>
    </div>
  );
}

export interface GridWindowProps {
  conversation: Conversation;
  autoHeight: number;
  innerHeight: number;
  onMinimise: () => void;
  onMaximise: () => void;
}

/** One conversation in the grid: its own height, a resize handle, text once near the view. */
export function GridTerminalWindow({ conversation: c, autoHeight, innerHeight, onMinimise, onMaximise }: GridWindowProps) {
  const [stored, setStored] = useStoredSetting<number | null>(`${storageKeys.terminalHeightPrefix}${c.name}`, null);
  const own = storedHeight(stored);
  const height = bodyHeight(own, autoHeight, innerHeight);
  const { ref: nearRef, seen } = useNearView<HTMLDivElement>();
  const { ref: bodyRef, onScroll } = useStickToBottom<HTMLDivElement>(c.count, seen ? 'shown' : 'waiting');
  const drag = useRef<{ y: number; height: number } | null>(null);

  const onPointerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    drag.current = { y: event.clientY, height };
    event.currentTarget.setPointerCapture?.(event.pointerId);
  };
  const onPointerMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    const start = drag.current;
    if (!start) return;
    setStored(draggedHeight(start.height, event.clientY - start.y, innerHeight));
  };
  const endDrag = () => {
    drag.current = null;
  };

  return (
    <section
      ref={nearRef}
      aria-label={c.name === GENERAL ? t.generalTitle : c.name}
      className="flex flex-col overflow-hidden rounded-[8px] border shadow-xl"
      style={frameStyle(c.name === GENERAL)}
    >
      <TitleBar c={c}>
        {own !== null && <BarButton label={t.reset} icon={<RotateCcw size={14} />} onClick={() => setStored(null)} />}
        <BarButton label={t.minimise} icon={<Minus size={14} />} onClick={onMinimise} />
        <BarButton label={t.maximise} icon={<Maximize2 size={14} />} onClick={onMaximise} />
      </TitleBar>
      <div
        ref={bodyRef}
        onScroll={onScroll}
        data-testid="terminal-body"
        className="overflow-y-auto"
        style={{ height, background: term.bg }}
      >
        {seen && <TerminalText entries={c.entries} />}
      </div>
      <div
        role="separator"
        aria-orientation="horizontal"
        title={t.resize}
        aria-label={t.resize}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={endDrag}
        onPointerCancel={endDrag}
        className="flex h-2 shrink-0 cursor-ns-resize touch-none items-center justify-center border-t"
        style={{ background: term.bar, borderColor: term.border }}
      >
        <span className="h-1 w-8 rounded-full" style={{ background: term.border }} />
      </div>
    </section>
  );
}

/** The maximised window: always shows its text, as tall as the window allows. */
export function FullTerminalWindow({ conversation: c, innerHeight, onRestore }: { conversation: Conversation; innerHeight: number; onRestore: () => void }) {
  const { ref, onScroll } = useStickToBottom<HTMLDivElement>(c.count, c.name);
  return (
    <section
      aria-label={c.name === GENERAL ? t.generalTitle : c.name}
      className={cn('flex w-full flex-col overflow-hidden rounded-[8px] border shadow-xl')}
      style={frameStyle(c.name === GENERAL)}
    >
      <TitleBar c={c}>
        <BarButton label={t.restore} icon={<Minimize2 size={14} />} onClick={onRestore} />
      </TitleBar>
      <div ref={ref} onScroll={onScroll} className="overflow-y-auto" style={{ height: Math.max(0, innerHeight - TOP_RESERVE) }}>
        <TerminalText entries={c.entries} />
      </div>
    </section>
  );
}
