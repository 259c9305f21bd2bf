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

export interface ProjectRecord {
  name: string;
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
