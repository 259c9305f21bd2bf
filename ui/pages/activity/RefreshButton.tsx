import { RefreshCw } from 'lucide-react';
import { Button } from '../../components/ui/Button';
import { cn } from '../../lib/cn';
import { feedText as t } from './text';

/** Reloads the journal; spins while a load runs. The word shows from sm up. */
export function RefreshButton({ loading, onClick }: { loading: boolean; onClick: () => void }) {
  return (
    <Button
      variant="outline"
      size="sm"
      title={t.refresh}
      aria-label={t.refresh}
      onClick={onClick}
      leftIcon={<RefreshCw size={16} aria-hidden="true" className={cn(loading && 'animate-spin')} />}
    >
      <span className="hidden sm:inline">{t.refresh}</span>
    </Button>
  );
}
