import type { ActivityEntry } from '../../lib/host';
import { fill } from '../../lib/strings';
import { chatKind, entryTime } from './conversations';
import { chatText as t } from './text';
import { term } from './terminalTheme';
import { timeText } from './time';

/** A conversation's entries, oldest first, as terminal lines. */
export function TerminalText({ entries }: { entries: ActivityEntry[] }) {
  if (entries.length === 0) {
    return (
      <div className="flex h-full items-center justify-center font-mono text-[12px]">
        <span style={{ color: term.prompt }}>{t.prompt}</span>
        <span style={{ color: term.dim }} className="whitespace-pre">
          {t.promptEmpty}
        </span>
      </div>
    );
  }
  const oldestFirst = [...entries].reverse();
  return (
    <div className="px-3 py-2 font-mono text-[12px] leading-relaxed">
      {oldestFirst.map((entry, i) => (
        <TerminalEntry key={i} entry={entry} />
      ))}
    </div>
  );
}

function TerminalEntry({ entry }: { entry: ActivityEntry }) {
  const kind = chatKind(entry.kind);
  const title = (entry.title ?? '').trim();
  const summary = (entry.summary ?? '').trim();
  return (
    <div data-testid="terminal-entry">
      <div className="[&>span]:mr-2">
        <span style={{ color: term.prompt }}>{t.prompt}</span>
        <span style={{ color: term.dim }}>{timeText(entryTime(entry))}</span>
        {entry.machine && <span style={{ color: term.machine }}>{fill(t.machine, { machine: entry.machine })}</span>}
        <span style={{ color: kind.color }}>{fill(t.kindTag, { label: kind.label })}</span>
        <span style={{ color: term.name }}>{entry.title}</span>
      </div>
      {summary !== '' && summary !== title && (
        <div className="pl-4 whitespace-pre-wrap opacity-85">{summary}</div>
      )}
    </div>
  );
}
