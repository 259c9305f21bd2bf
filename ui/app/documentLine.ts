import { formatDate } from '../lib/format';
import type { ProjectsDocument } from '../lib/host';
import { fill, shellText as t } from '../lib/strings';

/** "{total} loyiha · yangilanган {date}" plus the directory counts when the document has them. */
export function documentLine(doc: ProjectsDocument, dateFormat?: string, now = Date.now()): string {
  const total = typeof doc.summary?.total === 'number' ? doc.summary.total : (doc.projects?.length ?? 0);
  const scan = doc.scan;
  const scanPart =
    scan && typeof scan === 'object'
      ? fill(t.docScan, {
          totalDirs: scan.totalDirs,
          gitDirs: scan.gitDirs,
          noGitDirs: scan.noGitDirs,
          ignored: scan.ignoredDirs ? fill(t.docIgnored, { ignoredDirs: scan.ignoredDirs }) : '',
        })
      : '';
  return fill(t.docLine, { total, date: formatDate(doc.generatedAt, dateFormat, now), scan: scanPart });
}

export function projectCount(doc: ProjectsDocument | null | undefined): number {
  return Array.isArray(doc?.projects) ? doc.projects.length : 0;
}
