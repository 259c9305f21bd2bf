import { highlightParts } from './conversations';

/** The text with every literal occurrence of the query marked. */
export function Highlight({ text, query }: { text: string; query: string }) {
  if (query === '') return <>{text}</>;
  return (
    <>
      {highlightParts(text, query).map((part, i) =>
        part.mark ? (
          <mark key={i} className="rounded-[3px] bg-warning/40 text-primary dark:bg-warning/30">
            {part.text}
          </mark>
        ) : (
          part.text
        ),
      )}
    </>
  );
}
