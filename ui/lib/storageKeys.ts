// Every key the page keeps in browser storage, and the page-wide window events.

export const storageKeys = {
  theme: 'zelvaro-theme',
  prefs: 'zelvaro-prefs',
  sidebarCollapsed: 'sidebar-collapsed',
  projectsView: 'projects-view',
  chatView: 'suhbatlar-view',
  chatSort: 'suhbatlar-sort',
  chatCommon: 'suhbatlar-umumiy',
  chatAuto: 'suhbatlar-auto',
  terminalCols: 'terminal-cols',
  terminalHeightPrefix: 'term-h:',
  terminalHeightCleanup: 'term-h-cleanup-v146',
  reloadCount: 'panel-reload-count',
} as const;

export const windowEvents = {
  theme: 'zelvaro-theme-changed',
  prefs: 'zelvaro-prefs-changed',
  hookStatus: 'zelvaro-hook-status-changed',
} as const;
