import { useNavigate } from 'react-router';
import { Card } from '../../components/ui/Card';
import { cn } from '../../lib/cn';
import type { ProjectRecord } from '../../lib/host';
import { fill } from '../../lib/strings';
import { STATUS_KEYS, projectsHref } from '../projects/filters';
import { statusLabels } from '../projects/text';
import { categoryLabel } from '../projects/display';
import { statusMapRows } from './rules';
import { dashboardText as t } from './text';

/** Cell colours per status column, in the column order. */
const cellColours: Record<(typeof STATUS_KEYS)[number], string> = {
  faol: 'bg-success-tint text-success',
  'relizga-yaqin': 'bg-info-tint text-info',
  mvp: 'bg-purple-tint text-purple',
  rivojlanmoqda: 'bg-brand-50 text-brand-700 dark:text-brand-300',
  uxlayotgan: 'bg-warning-tint text-amber-700 dark:text-yellow',
  tashlangan: 'bg-ink-100 text-ink-500',
};

export function StatusMap({ projects }: { projects: readonly ProjectRecord[] }) {
  const navigate = useNavigate();
  const rows = statusMapRows(projects);
  const largest = Math.max(1, ...rows.flatMap((r) => r.cells));
  return (
    <Card padding="md" className="min-w-0">
      <div className="mb-4 flex flex-wrap items-baseline justify-between gap-2">
        <h3 className="text-body-md font-semibold text-primary">{t.mapTitle}</h3>
        <span className="text-body-xs text-faint">{t.mapHint}</span>
      </div>
      <div className="overflow-x-auto">
        <table className="w-full border-separate border-spacing-1 text-body-sm">
          <thead>
            <tr>
              <th className="sticky left-0 z-[1] w-[150px] min-w-[150px] bg-surface px-2 py-1 text-left text-body-xs font-semibold tracking-wider text-faint uppercase">
                {t.mapStack}
              </th>
              {STATUS_KEYS.map((s) => (
                <th key={s} className="px-1 py-1 text-center text-body-xs font-semibold whitespace-nowrap text-faint">
                  {statusLabels[s]}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => {
              const label = categoryLabel(row.category);
              return (
                <tr key={row.category}>
                  <th scope="row" className="sticky left-0 z-[1] w-[150px] min-w-[150px] bg-surface px-2 py-1 text-left font-semibold text-primary">
                    <span className="block truncate">
                      {label} <span className="font-normal text-muted">{fill(t.mapCount, { n: row.total })}</span>
                    </span>
                  </th>
                  {STATUS_KEYS.map((status, i) => {
                    const count = row.cells[i];
                    const tip = fill(t.mapCellTip, { category: label, status: statusLabels[status], count });
                    return (
                      <td key={status} className="p-0">
                        <button
                          type="button"
                          disabled={count === 0}
                          title={count > 0 ? tip : undefined}
                          aria-label={tip}
                          onClick={() => navigate(projectsHref({ status, cat: row.category }))}
                          style={count > 0 ? { opacity: Math.max(0.35, count / largest) } : undefined}
                          className={cn(
                            'h-9 w-full min-w-12 rounded-[8px] text-body-sm font-bold tabular-nums transition',
                            count > 0 ? cn(cellColours[status], 'hover:scale-105') : 'cursor-default bg-transparent',
                          )}
                        >
                          {count > 0 ? count : ''}
                        </button>
                      </td>
                    );
                  })}
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
    </Card>
  );
}
