import { Placeholder } from '../../components/Placeholder';
import { shellText } from '../../lib/strings';

export function ConversationsPage() {
  return <Placeholder label={shellText.titleChats} />;
}
