import type { ReactNode } from 'react';
import { Card } from './ui/Card';

/** Stands in for a page that is not built yet: a labelled, empty card. */
export function Placeholder({ label, children }: { label: string; children?: ReactNode }) {
  return (
    <section aria-label={label}>
      <Card padded className="min-h-40 text-body-sm text-muted">
        {children}
      </Card>
    </section>
  );
}
