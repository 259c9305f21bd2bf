import { Placeholder } from '../../components/Placeholder';
import type { ProjectsDocument } from '../../lib/host';
import { shellText } from '../../lib/strings';

export function ProjectPage({ name }: { name: string | undefined; data: ProjectsDocument }) {
  return <Placeholder label={name || shellText.titleProject} />;
}
