import { PageLayout } from '../components/layout/PageLayout';
import { Spinner } from '../components/ui/Spinner';
import { shellText as t } from '../lib/strings';

export function LoadingScreen() {
  return (
    <PageLayout title={t.appName}>
      <div className="flex items-center justify-center gap-3 py-24 text-body-md text-muted">
        <Spinner size={20} className="text-brand" />
        {t.loading}
      </div>
    </PageLayout>
  );
}

export function LoadErrorScreen({ error }: { error: string | null }) {
  return (
    <PageLayout title={t.appName}>
      <div role="alert" className="rounded-card border border-danger/40 bg-danger-tint p-6 text-ink-800">
        <p className="text-body-md font-semibold text-danger">{t.loadFailed}</p>
        <p className="mt-2 text-body-sm break-words">{error || t.noData}</p>
        <p className="mt-3 text-body-sm">
          {t.runScanner} <code className="rounded bg-white/70 px-1.5 py-0.5 font-mono">{t.npmScan}</code>
        </p>
      </div>
    </PageLayout>
  );
}
