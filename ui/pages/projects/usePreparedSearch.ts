import { useEffect } from 'react';
import type { ProjectsDocument } from '../../lib/host';
import { searchText } from './filters';

/**
 * Builds each project's search text while the page is idle, as soon as a document is loaded:
 * the list's first keystroke then never waits for a thousand of them, however soon it comes.
 */
export function usePreparedSearch(data: ProjectsDocument) {
  useEffect(() => {
    const projects = Array.isArray(data.projects) ? data.projects : [];
    const build = () => {
      for (const p of projects) searchText(p);
    };
    if (typeof requestIdleCallback === 'function') {
      const id = requestIdleCallback(build, { timeout: 2000 });
      return () => cancelIdleCallback(id);
    }
    const id = setTimeout(build, 300);
    return () => clearTimeout(id);
  }, [data]);
}
