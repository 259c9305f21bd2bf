// A project record for tests: every field the pages read, overridable per case.
import type { ProjectRecord } from '../../lib/host';

export function project(name: string, over: Partial<ProjectRecord> & { git?: Partial<ProjectRecord['git']> } = {}): ProjectRecord {
  const { git, ...rest } = over;
  return {
    name,
    path: name,
    hasGit: true,
    category: 'node',
    stacks: ['node'],
    status: 'faol',
    statusLabel: 'Faol',
    phase: null,
    version: '1.0.0',
    readme: { title: name, description: null },
    tests: 1,
    ci: true,
    fileCount: 3,
    languages: [],
    loc: 10,
    sizeMB: 0.1,
    deps: 0,
    todoCount: 0,
    remote: null,
    liveUrl: null,
    hasDocker: false,
    license: null,
    deployStatus: 'dev',
    deployUrl: null,
    deployTrack: null,
    deployNote: null,
    deploySource: 'auto',
    openTasks: [],
    nextStep: null,
    attention: [],
    ...rest,
    git: {
      branch: 'main',
      dirty: 0,
      ahead: 0,
      behind: 0,
      commitCount: 1,
      commitsLast7: 0,
      commitsLast30: 0,
      branchCount: 1,
      contributors: 1,
      lastTag: null,
      lastCommit: null,
      lastActivity: '2026-03-01T10:00:00.000Z',
      daysSinceActivity: 0,
      activity: Array(30).fill(0),
      ...git,
    },
  };
}

export const names = (list: ProjectRecord[]) => list.map((p) => p.name);
