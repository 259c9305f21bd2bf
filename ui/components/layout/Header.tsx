import { Menu, Moon, RefreshCw, Settings, Sun } from 'lucide-react';
import { cn } from '../../lib/cn';
import { useScan } from '../../lib/scanContext';
import { shellText as t } from '../../lib/strings';
import { useTheme } from '../../lib/theme';
import { Button } from '../ui/Button';
import { HookMenu } from './HookMenu';

export interface HeaderProps {
  title: string;
  subtitle?: string | null;
  onOpenMenu: () => void;
}

export function Header({ title, subtitle, onOpenMenu }: HeaderProps) {
  const { isDesktop, scanning, refresh, openSettings } = useScan();
  const { theme, toggle } = useTheme();

  return (
    <header className="flex h-[72px] shrink-0 items-center gap-3 border-b border-subtle bg-app px-6">
      <button
        type="button"
        onClick={onOpenMenu}
        aria-label={t.openMenu}
        className="-ml-2 rounded-btn p-2 text-secondary hover:bg-surface-2 sm:hidden"
      >
        <Menu size={20} aria-hidden="true" />
      </button>
      <div className="min-w-0 flex-1">
        <h1 className="truncate text-display-6 font-bold text-primary">{title}</h1>
        {subtitle && <p className="truncate text-body-sm text-muted">{subtitle}</p>}
      </div>
      <div className="flex shrink-0 items-center gap-2">
        {isDesktop ? (
          <Button
            variant="secondary"
            size="sm"
            title={t.refreshTip}
            disabled={scanning}
            onClick={() => void refresh()}
            leftIcon={<RefreshCw size={16} aria-hidden="true" className={cn(scanning && 'animate-spin')} />}
          >
            {scanning ? t.scanning : t.refresh}
          </Button>
        ) : (
          <span
            title={t.npmScanTip}
            className="hidden items-center gap-2 rounded-pill border border-subtle bg-surface px-3 py-1.5 font-mono text-body-xs text-muted md:inline-flex"
          >
            <RefreshCw size={14} aria-hidden="true" />
            {t.npmScan}
          </span>
        )}
        {isDesktop && (
          <Button
            variant="ghost"
            size="sm"
            iconOnly
            title={t.settings}
            aria-label={t.settings}
            onClick={openSettings}
            leftIcon={<Settings size={18} aria-hidden="true" />}
          />
        )}
        <Button
          variant="ghost"
          size="sm"
          iconOnly
          aria-label={t.themeToggle}
          title={theme === 'dark' ? t.themeLightTip : t.themeDarkTip}
          onClick={toggle}
          leftIcon={theme === 'dark' ? <Sun size={18} aria-hidden="true" /> : <Moon size={18} aria-hidden="true" />}
        />
        <HookMenu />
      </div>
    </header>
  );
}
