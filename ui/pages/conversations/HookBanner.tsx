import { Power, Sparkles, TriangleAlert, X } from 'lucide-react';
import { useState } from 'react';
import { Button } from '../../components/ui/Button';
import { errorText, useHookStatus } from '../../lib/host';
import { fill } from '../../lib/strings';
import { chatText as t } from './text';

const NODE_DOWNLOAD = 'https://nodejs.org/';

export interface HookBannerProps {
  dismissed: boolean;
  onDismiss: () => void;
  /** Called after a successful install, to reload the journal. */
  onInstalled: () => void;
}

/** Offers to install the assistant hook while it is missing. */
export function HookBanner({ dismissed, onDismiss, onInstalled }: HookBannerProps) {
  const { status, busy, install } = useHookStatus();
  const [message, setMessage] = useState<string | null>(null);

  if (status === 'loading' || status === null || status.installed || dismissed) return null;

  const enable = async () => {
    setMessage(null);
    try {
      setMessage(await install());
      onInstalled();
    } catch (error) {
      setMessage(fill(t.error, { message: errorText(error) }));
    }
  };

  return (
    <section
      aria-label={t.bannerTitle}
      className="flex flex-col gap-4 rounded-card border border-brand/40 bg-linear-to-r from-brand/10 to-transparent p-5 shadow-card sm:flex-row sm:items-start"
    >
      <span className="flex size-12 shrink-0 items-center justify-center rounded-control bg-brand text-white">
        <Sparkles size={24} aria-hidden="true" />
      </span>
      <div className="min-w-0 flex-1 space-y-1.5">
        <h2 className="text-body-md font-bold text-primary">{t.bannerTitle}</h2>
        <p className="text-body-sm text-secondary">{t.bannerText}</p>
        {status.settings_broken && (
          <p className="flex items-center gap-1.5 text-body-sm font-semibold text-amber-700 dark:text-yellow">
            <TriangleAlert size={16} aria-hidden="true" className="shrink-0" />
            {t.settingsBroken}
          </p>
        )}
        {!status.node_ok && (
          <p className="flex flex-wrap items-center gap-1.5 text-body-sm font-semibold text-amber-700 dark:text-yellow">
            <TriangleAlert size={16} aria-hidden="true" className="shrink-0" />
            {t.nodeMissing}
            <a href={NODE_DOWNLOAD} target="_blank" rel="noreferrer" className="text-brand-700 underline dark:text-brand-300">
              nodejs.org
            </a>
          </p>
        )}
        {message && <p className="text-body-sm break-words text-secondary">{message}</p>}
      </div>
      <div className="flex shrink-0 items-center gap-2">
        <Button variant="ghost" size="sm" onClick={onDismiss}>
          {t.later}
        </Button>
        <Button
          size="sm"
          loading={busy}
          disabled={status.settings_broken}
          onClick={() => void enable()}
          leftIcon={<Power size={16} aria-hidden="true" />}
        >
          {t.enable}
        </Button>
        <Button
          variant="ghost"
          size="sm"
          iconOnly
          aria-label={t.close}
          title={t.close}
          onClick={onDismiss}
          leftIcon={<X size={16} aria-hidden="true" />}
        />
      </div>
    </section>
  );
}
