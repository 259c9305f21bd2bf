import { FolderOpen, Radar } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { WarningCard } from '../../components/layout/ScanWarningBanner';
import { Button } from '../../components/ui/Button';
import { TextInput } from '../../components/ui/TextInput';
import { errorText, getSettings, pickFolder, setProjectsRoot } from '../../lib/host';
import { setupText as t } from './text';

export const ROOT_PLACEHOLDER = '~/Projects';

export interface SetupScreenProps {
  scanning: boolean;
  /** Runs a full scan; resolves when it has ended. */
  onScan: () => Promise<void>;
  /** The shell's error or the last scan's message. */
  message: string | null;
}

/** First run: choose the projects root and start the first scan. */
export function SetupScreen({ scanning, onScan, message }: SetupScreenProps) {
  const [root, setRoot] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const edited = useRef(false);

  useEffect(() => {
    let alive = true;
    getSettings().then(
      (settings) => {
        if (alive && !edited.current && typeof settings?.projects_root === 'string') setRoot(settings.projects_root);
      },
      () => {},
    );
    return () => {
      alive = false;
    };
  }, []);

  const locked = busy || scanning;

  const pick = async () => {
    setError(null);
    try {
      const chosen = await pickFolder();
      if (chosen !== null) {
        edited.current = true;
        setRoot(chosen);
      }
    } catch (e) {
      setError(errorText(e));
    }
  };

  const start = async () => {
    const trimmed = root.trim();
    if (!trimmed || locked) return;
    setBusy(true);
    setError(null);
    try {
      await setProjectsRoot(trimmed);
      await onScan();
    } catch (e) {
      setError(errorText(e));
    } finally {
      setBusy(false);
    }
  };

  const warning = error || message;

  return (
    <div className="mx-auto flex min-h-[70vh] max-w-[576px] flex-col justify-center">
      <div className="rounded-card border border-subtle bg-app p-8 shadow-sm">
        <div className="flex items-center gap-3">
          <span className="flex size-11 shrink-0 items-center justify-center rounded-control bg-brand/10 text-brand">
            <Radar size={22} aria-hidden="true" />
          </span>
          <h2 className="text-display-6 font-bold text-primary">{t.title}</h2>
        </div>
        <p className="mt-4 text-body-sm text-secondary">{t.intro}</p>
        <form
          className="mt-6 space-y-4"
          onSubmit={(event) => {
            event.preventDefault();
            void start();
          }}
        >
          <TextInput
            label={t.rootLabel}
            leftIcon={<FolderOpen size={18} aria-hidden="true" />}
            placeholder={ROOT_PLACEHOLDER}
            helper={t.rootHelper}
            value={root}
            disabled={locked}
            onChange={(event) => {
              edited.current = true;
              setRoot(event.target.value);
            }}
          />
          <div className="flex flex-wrap gap-3">
            <Button
              variant="outline"
              disabled={locked}
              onClick={() => void pick()}
              leftIcon={<FolderOpen size={16} aria-hidden="true" />}
            >
              {t.pick}
            </Button>
            <Button
              type="submit"
              variant="primary"
              loading={locked}
              disabled={!root.trim()}
              leftIcon={<Radar size={16} aria-hidden="true" />}
            >
              {scanning ? t.starting : t.start}
            </Button>
          </div>
        </form>
        {warning && (
          <div className="mt-6">
            <WarningCard title={t.failed} message={warning} />
          </div>
        )}
      </div>
    </div>
  );
}
