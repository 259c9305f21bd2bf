import { Placeholder } from '../../components/Placeholder';
import { shellText } from '../../lib/strings';

export function ActivityPage() {
  return <Placeholder label={shellText.titleActivity} />;
}
