import { CodeXml, ListTodo } from 'lucide-react';
import { Sparkline } from '../../components/Sparkline';
import { Card, CardTitle } from '../../components/ui/Card';
import { ChartCard } from '../../components/ui/ChartCard';
import { compactNumber } from '../../lib/format';
import type { ProjectRecord } from '../../lib/host';
import { fill } from '../../lib/strings';
import { activityOf } from '../projects/display';
import { languageSegments } from './rules';
import { projectText as t } from './text';

const countOrZero = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);

export function CommitCard({ project: p }: { project: ProjectRecord }) {
  const subtitle =
    p.hasGit === false
      ? t.chartNoGit
      : fill(t.chartSubtitle, {
          commitsLast30: countOrZero(p.git?.commitsLast30),
          commitsLast7: countOrZero(p.git?.commitsLast7),
        });
  return (
    <ChartCard title={t.chartTitle} subtitle={subtitle} height={120}>
      <Sparkline values={activityOf(p)} height={120} />
    </ChartCard>
  );
}

export function LanguagesCard({ project: p }: { project: ProjectRecord }) {
  const segments = languageSegments(p.languages);
  return (
    <Card padding="md">
      <CardTitle icon={<CodeXml size={18} aria-hidden="true" className="text-purple" />}>{t.languages}</CardTitle>
      {segments.length === 0 ? (
        <p className="text-body-sm text-muted">{t.noLanguages}</p>
      ) : (
        <>
          <div className="flex h-2.5 w-full overflow-hidden rounded-pill bg-surface-2">
            {segments.map((s, i) => (
              <div
                key={`${s.lang}-${i}`}
                title={fill(t.langTip, { lang: s.lang, loc: s.loc })}
                style={{ width: `${s.share * 100}%`, backgroundColor: s.colour }}
                className="h-full"
              />
            ))}
          </div>
          <ul className="mt-3 grid grid-cols-1 gap-x-6 gap-y-1.5 sm:grid-cols-2">
            {segments.map((s, i) => (
              <li key={`${s.lang}-${i}`} className="flex items-center gap-2 text-body-sm">
                <span aria-hidden="true" className="size-2.5 shrink-0 rounded-full" style={{ backgroundColor: s.colour }} />
                <span className="min-w-0 flex-1 truncate font-semibold text-primary">{s.lang}</span>
                <span className="text-muted tabular-nums">
                  {fill(t.langLine, { loc: compactNumber(s.loc), files: s.files })}
                </span>
              </li>
            ))}
          </ul>
        </>
      )}
    </Card>
  );
}

export function ReadmeCard({ project: p }: { project: ProjectRecord }) {
  const description = p.readme?.description;
  return (
    <Card padding="md">
      <h3 className="mb-3 text-body-md font-semibold text-primary">{t.readme}</h3>
      <p className="text-body-md font-semibold break-words text-primary">{p.readme?.title ?? p.name}</p>
      {description ? (
        <p className="mt-1 text-body-sm break-words whitespace-pre-line text-secondary">{description}</p>
      ) : (
        <p className="mt-1 text-body-sm text-faint">{t.noDescription}</p>
      )}
    </Card>
  );
}

export function TasksCard({ project: p }: { project: ProjectRecord }) {
  const tasks = Array.isArray(p.openTasks) ? p.openTasks : [];
  return (
    <Card padding="md">
      <CardTitle icon={<ListTodo size={18} aria-hidden="true" className="text-brand" />}>{t.tasks}</CardTitle>
      {tasks.length === 0 ? (
        <p className="text-body-sm text-muted">{t.noTasks}</p>
      ) : (
        <ul className="flex flex-col gap-1.5">
          {tasks.map((task, i) => (
            <li key={i} className="flex items-start gap-2 text-body-sm text-secondary">
              <span aria-hidden="true" className="mt-2 size-1.5 shrink-0 rounded-full bg-brand" />
              <span className="min-w-0 break-words">{task}</span>
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}
