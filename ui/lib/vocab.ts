// The projects document's codes turned into labels, icons and colour tones.
import {
  Bot,
  Boxes,
  CirclePlay,
  Cpu,
  Earth,
  FileCode,
  Globe,
  Hammer,
  MessageSquare,
  Rocket,
  Server,
  ServerCog,
  Smartphone,
  Sparkles,
  SquareCheckBig,
  Terminal,
  Wrench,
  type LucideIcon,
} from 'lucide-react';
import type { ProjectRecord } from './host';
import { fill, vocabText as t } from './strings';

export type Tone =
  | 'success'
  | 'warning'
  | 'danger'
  | 'info'
  | 'neutral'
  | 'gray'
  | 'brand'
  | 'green'
  | 'blue'
  | 'yellow'
  | 'red'
  | 'purple'
  | 'pink'
  | 'sky';

const STATUS_ORDER: Record<string, number> = {
  faol: 0,
  'relizga-yaqin': 1,
  mvp: 2,
  rivojlanmoqda: 3,
  uxlayotgan: 4,
  tashlangan: 5,
};

export function statusOrder(status: string | null | undefined): number {
  return status != null && Object.hasOwn(STATUS_ORDER, status) ? STATUS_ORDER[status] : 99;
}

const STATUS_TONE: Record<string, Tone> = {
  faol: 'success',
  'relizga-yaqin': 'info',
  mvp: 'purple',
  rivojlanmoqda: 'brand',
  uxlayotgan: 'warning',
  tashlangan: 'neutral',
  nomalum: 'neutral',
};

export function statusTone(status: string | null | undefined): Tone {
  return status != null && Object.hasOwn(STATUS_TONE, status) ? STATUS_TONE[status] : 'neutral';
}

export interface CategoryInfo {
  label: string;
  icon: LucideIcon;
  tone: Tone;
}

const CATEGORIES: Record<string, CategoryInfo> = {
  flutter: { label: t.catFlutter, icon: Smartphone, tone: 'blue' },
  expo: { label: t.catExpo, icon: Smartphone, tone: 'sky' },
  bot: { label: t.catBot, icon: Bot, tone: 'purple' },
  nextjs: { label: t.catNext, icon: Globe, tone: 'gray' },
  web: { label: t.catWeb, icon: Globe, tone: 'brand' },
  'node-backend': { label: t.catNodeBackend, icon: Server, tone: 'green' },
  'python-backend': { label: t.catPythonBackend, icon: Server, tone: 'green' },
  dotnet: { label: t.catDotnet, icon: Cpu, tone: 'purple' },
  go: { label: t.catGo, icon: Terminal, tone: 'sky' },
  rust: { label: t.catRust, icon: Cpu, tone: 'red' },
  php: { label: t.catPhp, icon: FileCode, tone: 'purple' },
  python: { label: t.catPython, icon: Terminal, tone: 'yellow' },
  node: { label: t.catNode, icon: Terminal, tone: 'green' },
  docker: { label: t.catDocker, icon: Boxes, tone: 'blue' },
  other: { label: t.catOther, icon: FileCode, tone: 'neutral' },
};

export function category(key: string | null | undefined): CategoryInfo {
  return key != null && Object.hasOwn(CATEGORIES, key) ? CATEGORIES[key] : CATEGORIES.other;
}

/** "Noma'lum / asset" for a folder without git and without any stack, else the category's label. */
export function typeLabel(project: Pick<ProjectRecord, 'hasGit' | 'stacks' | 'category'>): string {
  if (project.hasGit === false && (project.stacks ?? []).length === 0) return t.typeUnknown;
  return category(project.category).label;
}

const ATTENTION: Record<string, { label: string; tone: Tone }> = {
  dirty: { label: t.attDirty, tone: 'warning' },
  'push-kerak': { label: t.attPush, tone: 'info' },
  'test-yoq': { label: t.attTests, tone: 'danger' },
  'ci-yoq': { label: t.attCi, tone: 'neutral' },
  eskirgan: { label: t.attStale, tone: 'warning' },
  'kop-ochiq-ish': { label: t.attTasks, tone: 'purple' },
  'versiya-yoq': { label: t.attVersion, tone: 'neutral' },
  'git-yoq': { label: t.attGit, tone: 'neutral' },
  xato: { label: t.attError, tone: 'danger' },
};

export function attention(code: string): { label: string; tone: Tone } {
  return Object.hasOwn(ATTENTION, code) ? ATTENTION[code] : { label: code, tone: 'neutral' };
}

export type DeployState = 'play' | 'web' | 'server' | 'dev';

export interface DeployInfo {
  short: string;
  full: string;
  icon: LucideIcon;
  tone: Tone;
}

const DEPLOY: Record<DeployState, DeployInfo> = {
  play: { short: t.depPlay, full: t.depPlayFull, icon: CirclePlay, tone: 'purple' },
  web: { short: t.depWeb, full: t.depWebFull, icon: Earth, tone: 'success' },
  server: { short: t.depServer, full: t.depServerFull, icon: ServerCog, tone: 'info' },
  dev: { short: t.depDev, full: t.depDevFull, icon: Hammer, tone: 'neutral' },
};

export function deployState(project: Pick<ProjectRecord, 'deployStatus'>): DeployState {
  const s = project.deployStatus;
  return s != null && Object.hasOwn(DEPLOY, s) ? (s as DeployState) : 'dev';
}

export function deployInfo(state: DeployState): DeployInfo {
  return DEPLOY[state];
}

const DEPLOY_SOURCE: Record<string, string> = {
  auto: t.depAuto,
  override: t.depOverride,
  marker: t.depMarker,
};

export function deployDescription(project: ProjectRecord): string {
  const parts: string[] = [DEPLOY[deployState(project)].full];
  if (project.deployTrack) parts.push(fill(t.depTrack, { deployTrack: project.deployTrack }));
  if (project.deployUrl) parts.push(project.deployUrl);
  const source = project.deploySource;
  if (source != null && Object.hasOwn(DEPLOY_SOURCE, source)) parts.push(DEPLOY_SOURCE[source]);
  if (project.deployNote) parts.push(project.deployNote);
  return parts.join(' · ');
}

export interface KindInfo {
  label: string;
  tone: Tone;
  icon: LucideIcon;
  /** Marker colours, light and dark. */
  dot: string;
}

const KINDS: Record<string, KindInfo> = {
  javob: {
    label: t.kindJavob,
    tone: 'blue',
    icon: MessageSquare,
    dot: 'bg-blue-tint text-blue dark:bg-blue/16 dark:text-blue',
  },
  release: {
    label: t.kindRelease,
    tone: 'brand',
    icon: Rocket,
    dot: 'bg-brand-50 text-brand-700 dark:bg-brand/16 dark:text-brand-300',
  },
  feature: {
    label: t.kindFeature,
    tone: 'green',
    icon: Sparkles,
    dot: 'bg-green-tint text-green dark:bg-green/16 dark:text-green',
  },
  fix: {
    label: t.kindFix,
    tone: 'warning',
    icon: Wrench,
    dot: 'bg-warning-tint text-warning dark:bg-warning/16 dark:text-warning',
  },
};

const OTHER_KIND: KindInfo = {
  label: t.kindOther,
  tone: 'neutral',
  icon: SquareCheckBig,
  dot: 'bg-surface-2 text-secondary',
};

export function activityKind(kind: string | null | undefined): KindInfo {
  return kind != null && Object.hasOwn(KINDS, kind) ? KINDS[kind] : OTHER_KIND;
}
