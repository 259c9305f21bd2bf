import { useEffect, useState } from 'react';
import { DiagnosticLogCard } from '../components/DiagnosticLogCard';
import { readDebugLog } from '../lib/host';

/** The page's root component: the diagnostic log, read through the host. */
export function App() {
  const [log, setLog] = useState<string | null>(null);

  useEffect(() => {
    let alive = true;
    void readDebugLog().then((text) => {
      if (alive) setLog(text);
    });
    return () => {
      alive = false;
    };
  }, []);

  return (
    <main className="mx-auto flex h-full max-w-4xl flex-col gap-4 p-6">
      <h1 className="text-display-6 text-primary">Zelvaro</h1>
      <DiagnosticLogCard />
      <section aria-label="scan-debug.log" className="min-h-0 flex-1 overflow-auto rounded-card border border-subtle bg-surface p-4">
        <pre className="font-mono text-body-xs whitespace-pre-wrap text-secondary">{log ?? ''}</pre>
      </section>
    </main>
  );
}
