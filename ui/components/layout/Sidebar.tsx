import { FolderGit2, History, LayoutGrid, MessagesSquare, Moon, PanelLeftClose, PanelLeftOpen, Sun } from 'lucide-react';
import { NavLink } from 'react-router';
import { cn } from '../../lib/cn';
import { APP_VERSION, fill, shellText as t } from '../../lib/strings';
import { useTheme } from '../../lib/theme';
import { BrandMark } from './BrandMark';

const NAV = [
  { to: '/', label: t.titleDashboard, icon: LayoutGrid, end: true },
  { to: '/loyihalar', label: t.navProjects, icon: FolderGit2, end: false },
  { to: '/faoliyat', label: t.titleActivity, icon: History, end: false },
  { to: '/suhbatlar', label: t.titleChats, icon: MessagesSquare, end: false },
] as const;

export interface SidebarProps {
  collapsed: boolean;
  /** Docked from sm up, or a drawer over the page below sm. */
  mode: 'docked' | 'drawer';
  onToggleCollapsed?: () => void;
  onClose?: () => void;
}

export function Sidebar({ collapsed, mode, onToggleCollapsed, onClose }: SidebarProps) {
  const { theme, toggle } = useTheme();
  const narrow = collapsed && mode === 'docked';
  const itemBase = 'flex items-center gap-3 rounded-btn text-body-sm font-semibold transition';

  return (
    <aside
      className={cn(
        'flex h-full shrink-0 flex-col border-r border-sidebar-border bg-sidebar text-sidebar-fg transition-[width] duration-200',
        narrow ? 'w-[72px]' : 'w-[264px]',
      )}
    >
      <div className={cn('flex h-[72px] items-center gap-3 px-4', narrow && 'flex-col justify-center gap-1 px-2')}>
        <BrandMark />
        {!narrow && <span className="flex-1 text-body-xl font-bold text-sidebar-fg-strong">{t.appName}</span>}
        {mode === 'docked' ? (
          <button
            type="button"
            onClick={onToggleCollapsed}
            title={collapsed ? t.expandTip : t.collapseTip}
            aria-label={collapsed ? t.expand : t.collapse}
            className="rounded-btn p-1.5 text-sidebar-fg-muted hover:bg-sidebar-hover hover:text-sidebar-fg-strong"
          >
            {collapsed ? <PanelLeftOpen size={18} aria-hidden="true" /> : <PanelLeftClose size={18} aria-hidden="true" />}
          </button>
        ) : (
          <button
            type="button"
            onClick={onClose}
            aria-label={t.close}
            className="rounded-btn p-1.5 text-sidebar-fg-muted hover:bg-sidebar-hover hover:text-sidebar-fg-strong"
          >
            <PanelLeftClose size={18} aria-hidden="true" />
          </button>
        )}
      </div>

      <nav aria-label={t.sectionPanel} className={cn('flex-1 overflow-y-auto py-2', narrow ? 'px-2' : 'px-3')}>
        {!narrow && (
          <div className="px-3 pb-2 text-body-xs font-semibold tracking-wider text-sidebar-fg-muted uppercase">
            {t.sectionPanel}
          </div>
        )}
        <ul className="space-y-1">
          {NAV.map(({ to, label, icon: Icon, end }) => (
            <li key={to}>
              <NavLink
                to={to}
                end={end}
                title={narrow ? label : undefined}
                aria-label={narrow ? label : undefined}
                onClick={mode === 'drawer' ? onClose : undefined}
                className={({ isActive }) =>
                  cn(
                    itemBase,
                    narrow ? 'h-10 justify-center' : 'h-10 px-3',
                    isActive
                      ? 'bg-brand/14 text-brand'
                      : 'text-sidebar-fg hover:bg-sidebar-hover hover:text-sidebar-fg-strong',
                  )
                }
              >
                <Icon size={18} aria-hidden="true" className="shrink-0" />
                {!narrow && <span className="truncate">{label}</span>}
              </NavLink>
            </li>
          ))}
        </ul>
      </nav>

      <div className={cn('space-y-3 border-t border-sidebar-border py-4', narrow ? 'px-2' : 'px-3')}>
        <button
          type="button"
          onClick={toggle}
          aria-label={t.themeToggle}
          title={theme === 'dark' ? t.themeLightTip : t.themeDarkTip}
          className={cn(
            itemBase,
            'h-10 w-full text-sidebar-fg hover:bg-sidebar-hover hover:text-sidebar-fg-strong',
            narrow ? 'justify-center' : 'px-3',
          )}
        >
          {theme === 'dark' ? <Sun size={18} aria-hidden="true" /> : <Moon size={18} aria-hidden="true" />}
          {!narrow && <span>{theme === 'dark' ? t.themeLight : t.themeDark}</span>}
        </button>
        {narrow ? (
          <p className="text-center text-body-xs text-sidebar-fg-muted" title={fill(t.footerTip, { version: APP_VERSION })}>
            v{APP_VERSION}
          </p>
        ) : (
          <div className="px-3 text-body-xs text-sidebar-fg-muted">
            <p>{t.footer}</p>
            <p>v{APP_VERSION}</p>
          </div>
        )}
      </div>
    </aside>
  );
}
