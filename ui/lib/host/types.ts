// Host payloads as the page reads them. Members the page does not read may be present too.

export interface ScanResult {
  ok: boolean;
  count?: number;
  root?: string;
  message: string | null;
  usedFallback: boolean;
}

export interface ScanProgress {
  current?: number;
  total?: number;
  name?: string;
}

export interface AppSettings {
  projects_root: string;
}

export interface HookStatus {
  installed: boolean;
  node_ok: boolean;
  node_version: string;
  settings_path?: string;
  settings_broken: boolean;
}

export interface ActivityEntry {
  ts: string;
  project?: string | null;
  kind?: string | null;
  title?: string | null;
  summary?: string | null;
  status?: string | null;
  machine?: string | null;
}

export interface ScanCounts {
  totalDirs: number;
  gitDirs: number;
  noGitDirs: number;
  ignoredDirs: number;
}

export interface GitFacts {
  branch?: string | null;
  dirty?: number | null;
  ahead?: number | null;
  behind?: number | null;
  commitCount?: number | null;
  commitsLast7?: number | null;
  commitsLast30?: number | null;
  branchCount?: number | null;
  contributors?: number | null;
  lastTag?: string | null;
  lastCommit?: { hash: string; date: string; message: string; author: string } | null;
  lastActivity?: string;
  daysSinceActivity?: number;
  activity?: number[];
}

export interface ProjectRecord {
  name: string;
  path?: string;
  hasGit?: boolean;
  category?: string;
  stacks?: string[];
  git?: GitFacts;
  status?: string;
  statusLabel?: string;
  phase?: string | null;
  version?: string | null;
  readme?: { title: string; description: string | null };
  tests?: number;
  ci?: boolean;
  languages?: Array<{ lang: string; files: number; loc: number }>;
  loc?: number;
  sizeMB?: number;
  deps?: number;
  todoCount?: number;
  remote?: { url: string; provider: string; slug: string } | null;
  liveUrl?: string | null;
  hasDocker?: boolean;
  license?: string | null;
  deployStatus?: string;
  deployUrl?: string | null;
  deployTrack?: string | null;
  deployNote?: string | null;
  deploySource?: string;
  openTasks?: string[];
  nextStep?: string | null;
  attention?: string[];
  [key: string]: unknown;
}

export interface ProjectsDocument {
  generatedAt?: string;
  scan?: ScanCounts;
  summary?: { total?: number; [key: string]: unknown };
  projects?: ProjectRecord[];
  [key: string]: unknown;
}

export interface ScanOutcome {
  result: ScanResult;
  data: ProjectsDocument;
}
