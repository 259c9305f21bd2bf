import { Check, Copy, FileText, FolderOpen } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { debugLogPath, isDesktop, openDebugLog, readDebugLog } from '../lib/host';
import { APP_VERSION, fill, logCardText } from '../lib/strings';
import { Button } from './ui/Button';

const COPIED_MS = 2000;

/** Where the host's diagnostic log is, with copy and open actions. Shows nothing in a browser. */
export function DiagnosticLogCard() {
  const desktop = isDesktop();
  const [path, setPath] = useState('');
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => {
    if (!desktop) return;
    let alive = true;
    void debugLogPath().then((p) => {
      if (alive) setPath(p);
    });
    return () => {
      alive = false;
      clearTimeout(timer.current);
    };
  }, [desktop]);

  if (!desktop) return null;

  const copy = async () => {
    const text = await readDebugLog();
    try {
      await navigator.clipboard.writeText(text || logCardText.empty);
    } catch {
      return;
    }
    setCopied(true);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };

  return (
    <div className="rounded-control border border-subtle bg-surface p-4">
      <div className="flex items-start gap-3">
        <FileText aria-hidden="true" size={18} className="mt-0.5 shrink-0 text-muted" />
        <div className="min-w-0 flex-1">
          <h3 className="text-body-sm font-semibold text-primary">{fill(logCardText.heading, { version: APP_VERSION })}</h3>
          <p className="mt-1 font-mono text-body-xs break-all text-secondary">{path || logCardText.pathPending}</p>
          <p className="mt-1 text-body-xs text-muted">{logCardText.hint}</p>
          <div className="mt-3 flex flex-wrap gap-2">
            <Button
              variant="outline"
              size="sm"
              leftIcon={copied ? <Check size={16} aria-hidden="true" /> : <Copy size={16} aria-hidden="true" />}
              onClick={() => void copy()}
            >
              {copied ? logCardText.copied : logCardText.copy}
            </Button>
            <Button
              variant="ghost"
              size="sm"
              leftIcon={<FolderOpen size={16} aria-hidden="true" />}
              onClick={() => void openDebugLog()}
            >
              {logCardText.open}
            </Button>
          </div>
        </div>
      </div>
    </div>
  );
}
