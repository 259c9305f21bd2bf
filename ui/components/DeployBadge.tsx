import type { ProjectRecord } from '../lib/host';
import { cn } from '../lib/cn';
import { deployDescription, deployInfo, deployState } from '../lib/vocab';
import { Badge } from './ui/Badge';

export interface DeployBadgeProps {
  project: ProjectRecord;
  size?: 'md' | 'sm';
  showDev?: boolean;
  withIcon?: boolean;
}

export function DeployBadge({ project, size = 'md', showDev = false, withIcon = true }: DeployBadgeProps) {
  const state = deployState(project);
  if (state === 'dev' && !showDev) return null;
  const info = deployInfo(state);
  const Icon = info.icon;
  const guessed = project.deploySource === 'auto';
  return (
    <Badge
      tone={info.tone}
      size={size}
      title={deployDescription(project)}
      className={cn(guessed && 'border border-dashed border-current')}
    >
      {withIcon && <Icon aria-hidden="true" size={size === 'sm' ? 12 : 14} />}
      {info.short}
      {state === 'play' && project.deployTrack && size === 'md' && (
        <span className="font-medium opacity-70">· {project.deployTrack}</span>
      )}
      {guessed && '?'}
    </Badge>
  );
}
