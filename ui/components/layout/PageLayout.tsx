import { useState, type ReactNode } from 'react';
import { storageKeys } from '../../lib/storageKeys';
import { useStoredSetting } from '../../lib/viewSetting';
import { Header } from './Header';
import { ScanProgressCard } from './ScanProgressCard';
import { Sidebar } from './Sidebar';

export interface PageLayoutProps {
  title: string;
  subtitle?: string | null;
  children?: ReactNode;
}

/** Sidebar on the left, header over a scrolling main area with the scan progress on top. */
export function PageLayout({ title, subtitle, children }: PageLayoutProps) {
  const [collapsed, setCollapsed] = useStoredSetting<boolean>(storageKeys.sidebarCollapsed, false);
  const [drawerOpen, setDrawerOpen] = useState(false);

  return (
    <div className="flex h-full bg-app">
      <div className="hidden h-full sm:block">
        <Sidebar mode="docked" collapsed={collapsed === true} onToggleCollapsed={() => setCollapsed(!collapsed)} />
      </div>
      {drawerOpen && (
        <div className="fixed inset-0 z-40 sm:hidden">
          <div data-testid="drawer-backdrop" className="absolute inset-0 bg-ink-900/50" onClick={() => setDrawerOpen(false)} />
          <div className="relative h-full w-fit">
            <Sidebar mode="drawer" collapsed={false} onClose={() => setDrawerOpen(false)} />
          </div>
        </div>
      )}
      <div className="flex min-w-0 flex-1 flex-col">
        <Header title={title} subtitle={subtitle} onOpenMenu={() => setDrawerOpen(true)} />
        <main className="min-h-0 flex-1 overflow-y-auto px-4 py-6 sm:px-6">
          <ScanProgressCard />
          {children}
        </main>
      </div>
    </div>
  );
}
