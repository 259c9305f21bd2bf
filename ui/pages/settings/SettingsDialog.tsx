import { FolderOpen, RefreshCw, Trash2, X } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { DiagnosticLogCard } from '../../components/DiagnosticLogCard';
import { Button } from '../../components/ui/Button';
import { TextInput } from '../../components/ui/TextInput';
import { errorText, getSettings, pickFolder, setProjectsRoot } from '../../lib/host';
import { usePrefs } from '../../lib/prefs';
import { useScan } from '../../lib/scanContext';
import { APP_RELEASE_DATE, APP_VERSION, fill } from '../../lib/strings';
import { ROOT_PLACEHOLDER } from '../setup/SetupScreen';
import { dateChoices } from './dateChoices';
import { settingsText as t } from './text';

/** True when the input holds a root other than the saved one, ignoring surrounding spaces. */
export function rootChanged(input: string, saved: string): boolean {
  const trimmed = input.trim();
  return trimmed !== '' && trimmed !== saved.trim();
}

export interface SettingsDialogProps {
  open: boolean;
  onClose: () => void;
  /** Runs after a successful save (a full scan); resolves when it has ended. */
  onSaved: () => Promise<void>;
}

export function SettingsDialog({ open, onClose, onSaved }: SettingsDialogProps) {
  const { scanning, clearAndRescan } = useScan();
  const [prefs, updatePrefs] = usePrefs();
  const [root, setRoot] = useState('');
  const [saved, setSaved] = useState('');
  const [loading, setLoading] = useState(false);
  const [saving, setSaving] = useState(false);
  const [clearing, setClearing] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const headingId = useId();
  const panel = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    let current = true;
    const load = async () => {
      setError(null);
      setLoading(true);
      try {
        const settings = await getSettings();
        if (!current) return;
        const stored = typeof settings?.projects_root === 'string' ? settings.projects_root : '';
        setRoot(stored);
        setSaved(stored);
      } catch (e) {
        if (current) setError(errorText(e));
      } finally {
        if (current) setLoading(false);
      }
    };
    void load();
    return () => {
      current = false;
    };
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const previous = document.activeElement as HTMLElement | null;
    panel.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('keydown', onKey);
      previous?.focus?.();
    };
  }, [open, onClose]);

  if (!open) return null;

  const changed = rootChanged(root, saved);
  const busyRoot = loading || saving;

  const pick = async () => {
    setError(null);
    try {
      const chosen = await pickFolder();
      if (chosen !== null) setRoot(chosen);
    } catch (e) {
      setError(errorText(e));
    }
  };

  const save = async () => {
    if (!changed || saving) return;
    setSaving(true);
    setError(null);
    try {
      const answer = await setProjectsRoot(root.trim());
      const stored = typeof answer?.projects_root === 'string' ? answer.projects_root : root.trim();
      setRoot(stored);
      setSaved(stored);
      await onSaved();
      onClose();
    } catch (e) {
      setError(errorText(e));
    } finally {
      setSaving(false);
    }
  };

  const clear = async () => {
    if (clearing || scanning) return;
    setClearing(true);
    setError(null);
    try {
      await clearAndRescan();
      onClose();
    } catch (e) {
      setError(errorText(e));
    } finally {
      setClearing(false);
    }
  };

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center p-4">
      <div data-testid="dialog-backdrop" className="absolute inset-0 bg-ink-900/50" onClick={onClose} />
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-labelledby={headingId}
        tabIndex={-1}
        className="relative max-h-full w-full max-w-[512px] overflow-y-auto rounded-card bg-app p-6 shadow-pop outline-none"
      >
        <div className="flex items-start gap-3">
          <div className="min-w-0 flex-1">
            <h2 id={headingId} className="text-display-6 font-bold text-primary">
              {t.heading}
            </h2>
            <p className="mt-1 text-body-sm text-muted">{t.subheading}</p>
          </div>
          <Button
            variant="ghost"
            size="sm"
            iconOnly
            aria-label={t.close}
            onClick={onClose}
            leftIcon={<X size={18} aria-hidden="true" />}
          />
        </div>

        <div className="mt-6 space-y-5">
          <div className="space-y-3">
            <TextInput
              label={t.rootLabel}
              leftIcon={<FolderOpen size={18} aria-hidden="true" />}
              placeholder={ROOT_PLACEHOLDER}
              helper={t.rootHelper}
              error={error ?? undefined}
              value={root}
              disabled={busyRoot}
              onChange={(event) => setRoot(event.target.value)}
            />
            <Button
              variant="outline"
              size="sm"
              disabled={busyRoot}
              onClick={() => void pick()}
              leftIcon={<FolderOpen size={16} aria-hidden="true" />}
            >
              {t.pick}
            </Button>
          </div>

          <section className="rounded-control border border-subtle bg-surface p-4">
            <h3 className="text-body-sm font-semibold text-primary">{t.cacheTitle}</h3>
            <p className="mt-1 text-body-xs text-muted">{t.cacheText}</p>
            <Button
              className="mt-3"
              variant="outline"
              size="sm"
              loading={clearing || scanning}
              onClick={() => void clear()}
              leftIcon={<Trash2 size={16} aria-hidden="true" />}
            >
              {t.clearCache}
            </Button>
          </section>

          <section className="space-y-4 rounded-control border border-subtle bg-surface p-4">
            <div>
              <label htmlFor="date-format" className="block text-body-sm font-semibold text-primary">
                {t.dateFormat}
              </label>
              <p id="date-format-hint" className="mt-0.5 text-body-xs text-muted">
                {t.dateFormatHint}
              </p>
              <select
                id="date-format"
                aria-describedby="date-format-hint"
                value={String(prefs.dateFormat)}
                onChange={(event) => updatePrefs({ dateFormat: event.target.value })}
                className="mt-2 h-11 w-full rounded-control border border-strong bg-surface px-3 text-body-sm text-primary"
              >
                {dateChoices.map((choice) => (
                  <option key={choice.value} value={choice.value}>
                    {choice.label}
                  </option>
                ))}
              </select>
            </div>
            <div className="flex items-start gap-3">
              <input
                id="auto-scan"
                type="checkbox"
                aria-describedby="auto-scan-hint"
                checked={prefs.autoScan === true}
                onChange={(event) => updatePrefs({ autoScan: event.target.checked })}
                className="mt-0.5 size-5 shrink-0 accent-brand"
              />
              <div>
                <label htmlFor="auto-scan" className="block text-body-sm font-semibold text-primary">
                  {t.autoScan}
                </label>
                <p id="auto-scan-hint" className="mt-0.5 text-body-xs text-muted">
                  {t.autoScanHint}
                </p>
              </div>
            </div>
          </section>

          <DiagnosticLogCard />
        </div>

        <div className="mt-6 flex flex-wrap items-center gap-3">
          <p className="mr-auto text-body-xs text-faint">
            {fill(t.footer, { version: APP_VERSION, date: APP_RELEASE_DATE })}
          </p>
          <Button variant="ghost" size="sm" disabled={saving} onClick={onClose}>
            {t.cancel}
          </Button>
          <Button
            variant="primary"
            size="sm"
            disabled={!changed}
            loading={saving}
            onClick={() => void save()}
            leftIcon={<RefreshCw size={16} aria-hidden="true" />}
          >
            {t.save}
          </Button>
        </div>
      </div>
    </div>
  );
}
