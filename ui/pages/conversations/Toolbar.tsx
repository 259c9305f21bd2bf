import { Cloud, Eye, EyeOff, MessagesSquare, SquareTerminal } from 'lucide-react';
import { useId, type ReactNode } from 'react';
import { Button } from '../../components/ui/Button';
import { cn } from '../../lib/cn';
import { RefreshButton } from '../activity/RefreshButton';
import type { SortKey } from './conversations';
import { autoChoices, chatText as t, sortChoices } from './text';

export type ChatViewKind = 'chat' | 'terminal';

export interface ToolbarProps {
  loading: boolean;
  onRefresh: () => void;
  syncing: boolean;
  onSync: () => void;
  auto: number;
  onAuto: (ms: number) => void;
  sort: SortKey;
  onSort: (sort: SortKey) => void;
  showGeneral: boolean;
  onShowGeneral: (show: boolean) => void;
  view: ChatViewKind;
  onView: (view: ChatViewKind) => void;
}

const selectClass =
  'h-9 rounded-btn border border-strong bg-surface px-2 text-body-sm text-primary outline-none focus:border-brand focus:ring-2 focus:ring-brand/30';

function LabelledSelect({ label, children, value, onChange }: { label: string; children: ReactNode; value: string; onChange: (v: string) => void }) {
  const id = useId();
  return (
    <span className="flex items-center gap-1.5">
      <label htmlFor={id} className="text-body-sm text-muted">
        {label}
      </label>
      <select id={id} value={value} onChange={(event) => onChange(event.target.value)} className={selectClass}>
        {children}
      </select>
    </span>
  );
}

function ViewButton({ active, onClick, icon, label }: { active: boolean; onClick: () => void; icon: ReactNode; label: string }) {
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onClick}
      className={cn(
        'inline-flex h-8 items-center gap-1.5 rounded-[8px] px-3 text-body-sm font-semibold transition',
        active ? 'bg-surface text-primary shadow-card' : 'text-muted hover:text-primary',
      )}
    >
      {icon}
      {label}
    </button>
  );
}

export function Toolbar(p: ToolbarProps) {
  return (
    <div className="flex flex-wrap items-center gap-3">
      <p className="min-w-0 flex-1 basis-64 text-body-sm text-secondary">{t.intro}</p>
      <div className="flex flex-wrap items-center gap-2">
        <RefreshButton loading={p.loading} onClick={p.onRefresh} />
        <Button
          variant="outline"
          size="sm"
          title={t.syncTip}
          aria-label={t.sync}
          aria-busy={p.syncing || undefined}
          onClick={p.onSync}
          leftIcon={<Cloud size={16} aria-hidden="true" className={cn(p.syncing && 'animate-pulse')} />}
        >
          <span className="hidden sm:inline">{t.sync}</span>
        </Button>
        <LabelledSelect label={t.auto} value={String(p.auto)} onChange={(v) => p.onAuto(Number(v))}>
          {autoChoices.map((c) => (
            <option key={c.value} value={c.value}>
              {c.label}
            </option>
          ))}
        </LabelledSelect>
        <LabelledSelect label={t.sort} value={p.sort} onChange={(v) => p.onSort(v as SortKey)}>
          {sortChoices.map((c) => (
            <option key={c.value} value={c.value}>
              {c.label}
            </option>
          ))}
        </LabelledSelect>
        <Button
          variant="outline"
          size="sm"
          aria-pressed={p.showGeneral}
          title={p.showGeneral ? t.commonShown : t.commonHidden}
          onClick={() => p.onShowGeneral(!p.showGeneral)}
          className={cn(p.showGeneral && 'border-brand bg-brand-50 text-brand-700 dark:bg-brand/14 dark:text-brand-300')}
          leftIcon={p.showGeneral ? <Eye size={16} aria-hidden="true" /> : <EyeOff size={16} aria-hidden="true" />}
        >
          {t.common}
        </Button>
        <div className="flex items-center gap-1 rounded-btn border border-subtle bg-surface-2 p-0.5">
          <ViewButton
            active={p.view === 'chat'}
            onClick={() => p.onView('chat')}
            icon={<MessagesSquare size={16} aria-hidden="true" />}
            label={t.viewChat}
          />
          <ViewButton
            active={p.view === 'terminal'}
            onClick={() => p.onView('terminal')}
            icon={<SquareTerminal size={16} aria-hidden="true" />}
            label={t.viewTerminal}
          />
        </div>
      </div>
    </div>
  );
}
