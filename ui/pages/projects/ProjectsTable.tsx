import { Earth, GitBranch, type LucideIcon } from 'lucide-react';
import { memo, useCallback, type KeyboardEvent, type ReactElement } from 'react';
import { useNavigate } from 'react-router';
import { projectPath } from '../../app/paths';
import { AttentionBadge } from '../../components/AttentionBadge';
import { CategoryTile } from '../../components/CategoryTile';
import { DeployBadge } from '../../components/DeployBadge';
import { GithubIcon } from '../../components/GithubIcon';
import { Sparkline } from '../../components/Sparkline';
import { StatusBadge } from '../../components/StatusBadge';
import { SortableTh, TBody, THead, Table } from '../../components/ui/Table';
import { compactNumber, quietColor, relativeTime } from '../../lib/format';
import type { ProjectRecord } from '../../lib/host';
import { category, typeLabel } from '../../lib/vocab';
import { activityOf, sizeText } from './display';
import { lastActivityMs, type TableKey, type TableSort } from './filters';
import { projectsText as t } from './text';

interface Column {
  key: TableKey;
  label: string;
  className: string;
}

const columns: Column[] = [
  { key: 'name', label: t.colProject, className: '' },
  { key: 'status', label: t.colStatus, className: 'hidden w-[150px] md:table-cell' },
  { key: 'loc', label: t.colLoc, className: 'hidden w-[88px] text-right lg:table-cell' },
  { key: 'size', label: t.colSize, className: 'hidden w-[96px] text-right lg:table-cell' },
  { key: 'commit', label: t.colCommit, className: 'hidden w-[88px] text-right lg:table-cell' },
  { key: 'recent', label: t.colRecent, className: 'hidden w-[120px] text-center md:table-cell' },
  { key: 'activity', label: t.colActivity, className: 'w-[188px] text-right' },
];

export function ProjectsTable({
  projects,
  tileKeys,
  sort,
  onSort,
  beforeOpen,
}: {
  projects: ProjectRecord[];
  /** Categories of every project the table may show, for the tiles' icons. */
  tileKeys: ReadonlyArray<string | undefined>;
  sort: TableSort;
  onSort: (key: TableKey) => void;
  /** Runs before a row opens its project, e.g. to bring the address up to date first. */
  beforeOpen?: () => void;
}) {
  // One navigate for the table: a row that asked the router itself would draw again at every
  // change of the address, typing in the search included.
  const navigate = useNavigate();
  const onOpen = useCallback(
    (name: string) => {
      beforeOpen?.();
      navigate(projectPath(name));
    },
    [navigate, beforeOpen],
  );
  return (
    <div className="overflow-hidden rounded-card border border-subtle bg-surface shadow-card">
      <TileSymbols keys={tileKeys} />
      <Table className="table-fixed">
        <HeaderRow sort={sort} onSort={onSort} />
        <TBody>
          {/* Rows are keyed by place: a narrowed or re-sorted list then updates the rows already
              drawn instead of taking them down and building new ones at every keystroke. */}
          {projects.map((p, i) => (
            <ProjectRow key={i} project={p} onOpen={onOpen} />
          ))}
        </TBody>
      </Table>
    </div>
  );
}

/** The column headings; they draw again only when the order or its handler changes. */
const HeaderRow = memo(function HeaderRow({ sort, onSort }: { sort: TableSort; onSort: (key: TableKey) => void }) {
  return (
    <THead>
      <tr>
        {columns.map((c) => (
          <SortableTh
            key={c.key}
            label={c.label}
            direction={sort.key === c.key ? sort.dir : null}
            onSort={() => onSort(c.key)}
            className={c.className}
          />
        ))}
      </tr>
    </THead>
  );
});

// Rows draw plain cells, and the parts that many rows share (category tile, status and attention
// badges, icons) are elements made once: a row that gets another project at a keystroke then
// skips every part that is the same as before, and a screen of rows stays cheap to draw.
const cell = 'overflow-hidden px-4 py-3 align-middle text-body-sm';
const cells = {
  name: cell,
  status: `${cell} hidden md:table-cell`,
  number: `${cell} hidden text-right lg:table-cell tabular-nums`,
  activity: `${cell} hidden md:table-cell`,
  last: `${cell} text-right`,
};

function once<K, T>(cache: Map<K, T>, key: K, make: () => T): T {
  let value = cache.get(key);
  if (value === undefined) {
    value = make();
    cache.set(key, value);
  }
  return value;
}

const tiles = new Map<string, ReactElement>();
const symbolIds = new Map<LucideIcon, string>();
const statuses = new Map<string, ReactElement>();
const attentions = new Map<string, ReactElement>();

const noGitIcon = (
  <GitBranch size={14} role="img" aria-label={t.noGit} className="shrink-0 text-faint">
    <title>{t.noGitTip}</title>
  </GitBranch>
);
const githubIcon = <GithubIcon size={14} className="hidden shrink-0 text-muted md:block" />;
const liveIcon = <Earth size={14} aria-hidden="true" className="hidden shrink-0 text-green md:block" />;
const quietDot = <span aria-hidden="true" className="size-1.5 rounded-full bg-current" />;

/** The id of the symbol that holds `icon` as a row's tile shows it. */
function symbolId(icon: LucideIcon): string {
  return once(symbolIds, icon, () => `projects-tile-${symbolIds.size + 1}`);
}

/**
 * A row's category tile with its icon as a reference to a symbol drawn once for the table: a row
 * that gets a project of another category then changes two attributes instead of taking an icon
 * down and building another.
 */
function categoryTile(key: string | undefined) {
  return once(tiles, String(key), () => (
    <CategoryTile
      categoryKey={key}
      size={32}
      icon={
        <svg width={16} height={16}>
          <use href={`#${symbolId(category(key).icon)}`} />
        </svg>
      }
    />
  ));
}

/** The symbols the rows' tiles point at, one for each icon among `keys` (out of sight). */
const TileSymbols = memo(function TileSymbols({ keys }: { keys: ReadonlyArray<string | undefined> }) {
  // Every category the table does not know falls back to one icon: always offer that one too.
  const icons = [...new Set([...keys, undefined].map((key) => category(key).icon))];
  return (
    <svg aria-hidden="true" width={0} height={0} className="absolute">
      {icons.map((Icon) => (
        <symbol key={symbolId(Icon)} id={symbolId(Icon)}>
          <Icon size={16} />
        </symbol>
      ))}
    </svg>
  );
});

function statusBadge(p: ProjectRecord) {
  const label = p.statusLabel ?? p.status ?? '';
  return once(statuses, `${p.status}\u0000${label}`, () => <StatusBadge project={{ status: p.status, statusLabel: label }} size="sm" />);
}

function attentionBadge(code: string) {
  return once(attentions, code, () => (
    <span className="hidden max-w-[92px] min-w-0 xl:flex">
      <AttentionBadge code={code} size="sm" className="max-w-full" />
    </span>
  ));
}

const ProjectRow = memo(function ProjectRow({ project: p, onOpen }: { project: ProjectRecord; onOpen: (name: string) => void }) {
  const open = () => onOpen(p.name);
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      open();
    }
  };
  const firstLang = Array.isArray(p.languages) ? p.languages[0]?.lang : undefined;
  const firstCode = Array.isArray(p.attention) ? p.attention[0] : undefined;
  return (
    <tr
      role="link"
      tabIndex={0}
      aria-label={p.name}
      onClick={open}
      onKeyDown={onKeyDown}
      className="group cursor-pointer transition outline-none hover:bg-surface-2 focus-visible:bg-surface-2 focus-visible:ring-2 focus-visible:ring-brand-300 focus-visible:ring-inset"
    >
      <td className={cells.name}>
        <div className="flex min-w-0 items-center gap-3">
          {categoryTile(p.category)}
          <div className="min-w-0">
            <div className="flex min-w-0 items-center gap-1.5">
              <span className="truncate font-bold text-primary group-hover:text-brand">{p.name}</span>
              {p.hasGit === false && noGitIcon}
            </div>
            <div className="truncate text-body-xs text-muted">{firstLang ? `${typeLabel(p)} · ${firstLang}` : typeLabel(p)}</div>
          </div>
        </div>
      </td>
      <td className={cells.status}>
        <div className="flex flex-wrap items-center gap-1">
          {statusBadge(p)}
          <DeployBadge project={p} size="sm" withIcon={false} />
        </div>
      </td>
      <td className={cells.number}>{compactNumber(p.loc)}</td>
      <td className={cells.number}>{sizeText(p)}</td>
      <td className={cells.number}>{compactNumber(p.git?.commitCount)}</td>
      <td className={cells.activity}>
        <div className="mx-auto w-20">
          <Sparkline values={activityOf(p)} height={20} />
        </div>
      </td>
      <td className={cells.last}>
        <div className="flex items-center justify-end gap-1.5">
          {p.remote?.provider === 'github' && githubIcon}
          {p.liveUrl && liveIcon}
          {firstCode && attentionBadge(firstCode)}
          <span
            title={t.quietTip}
            className={`inline-flex items-center gap-1 whitespace-nowrap tabular-nums ${quietColor(p.git?.daysSinceActivity)}`}
          >
            {quietDot}
            {relativeTime(lastActivityMs(p))}
          </span>
        </div>
      </td>
    </tr>
  );
});
