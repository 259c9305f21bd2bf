import type { ProjectRecord } from '../lib/host';
import { statusTone } from '../lib/vocab';
import { Badge } from './ui/Badge';

/** The document's own status text in the status's tone; active projects get a dot. */
export function StatusBadge({ project, size = 'md' }: { project: Pick<ProjectRecord, 'status' | 'statusLabel'>; size?: 'md' | 'sm' }) {
  return (
    <Badge tone={statusTone(project.status)} size={size} dot={project.status === 'faol'}>
      {project.statusLabel ?? project.status ?? ''}
    </Badge>
  );
}
