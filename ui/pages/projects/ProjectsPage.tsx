import { Placeholder } from '../../components/Placeholder';
import type { ProjectsDocument } from '../../lib/host';
import { shellText } from '../../lib/strings';

export function ProjectsPage(_props: { data: ProjectsDocument }) {
  return <Placeholder label={shellText.titleProjects} />;
}
