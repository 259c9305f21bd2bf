import { ChevronDown, CircleCheck, CircleX, Power, User } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { cn } from '../../lib/cn';
import { errorText, useHookStatus } from '../../lib/host';
import { fill, shellText as t } from '../../lib/strings';
import { Spinner } from '../ui/Spinner';

const INSTALLED_BADGE = { background: 'rgba(63,185,80,0.15)', color: '#3fb950' };
const OFF_BADGE = { background: 'rgba(125,133,144,0.15)' };

/** The assistant hook's state in the header; hidden while unknown or unavailable. */
export function HookMenu() {
  const { status, busy, uninstall } = useHookStatus();
  const [open, setOpen] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const box = useRef<HTMLDivElement>(null);
  const menuId = useId();

  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (box.current && !box.current.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('keydown', onKey);
    };
  }, [open]);

  if (status === 'loading' || status === null) return null;
  const installed = status.installed;

  const turnOff = async () => {
    setMessage(null);
    try {
      setMessage(await uninstall());
    } catch (error) {
      setMessage(fill(t.hookError, { message: errorText(error) }));
    }
  };

  return (
    <div ref={box} className="relative">
      <button
        type="button"
        aria-label={t.profile}
        aria-expanded={open}
        aria-controls={open ? menuId : undefined}
        onClick={() => setOpen((o) => !o)}
        className="flex items-center gap-1 rounded-pill p-1 hover:bg-surface-2"
      >
        <span
          data-testid="hook-badge"
          className={cn('flex size-8 items-center justify-center rounded-full', !installed && 'text-muted')}
          style={installed ? INSTALLED_BADGE : OFF_BADGE}
        >
          <User size={16} aria-hidden="true" />
        </span>
        <ChevronDown size={16} aria-hidden="true" className={cn('text-muted transition', open && 'rotate-180')} />
      </button>
      {open && (
        <div
          id={menuId}
          role="dialog"
          aria-label={t.titleChats}
          className="absolute top-full right-0 z-30 mt-2 w-72 rounded-card border border-subtle bg-surface p-4 shadow-pop"
        >
          <h2 className="text-body-sm font-semibold text-primary">{t.titleChats}</h2>
          <div className="mt-3 flex items-center gap-3">
            <div className="min-w-0 flex-1">
              {installed ? (
                <p className="flex items-center gap-1.5 text-body-sm font-semibold text-green">
                  <CircleCheck size={16} aria-hidden="true" />
                  {t.hookOn}
                </p>
              ) : (
                <p className="flex items-center gap-1.5 text-body-sm font-semibold text-muted">
                  <CircleX size={16} aria-hidden="true" />
                  {t.hookOff}
                </p>
              )}
              {installed && status.node_version && (
                <p className="mt-0.5 text-body-xs text-muted">{fill(t.hookNode, { node_version: status.node_version })}</p>
              )}
              {!installed && <p className="mt-0.5 text-body-xs text-muted">{t.hookEnableHint}</p>}
            </div>
            {installed && (
              <button
                type="button"
                title={t.hookOffTip}
                aria-label={t.hookOffLabel}
                disabled={busy}
                onClick={() => void turnOff()}
                className="flex size-9 items-center justify-center rounded-btn border border-strong text-secondary hover:bg-surface-2 disabled:opacity-50"
              >
                {busy ? <Spinner size={16} /> : <Power size={16} aria-hidden="true" />}
              </button>
            )}
          </div>
          {message && <p className="mt-3 text-body-xs break-words text-secondary">{message}</p>}
        </div>
      )}
    </div>
  );
}
