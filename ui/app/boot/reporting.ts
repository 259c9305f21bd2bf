// The page's own error reports: built as fixed texts, written to the console and handed to
// the host's front-end error log. Reporting never throws.
import { logFrontendError } from '../../lib/host';
import { bootText, fill } from '../../lib/strings';

function plain(value: unknown): string {
  try {
    return String(value);
  } catch {
    return '?';
  }
}

/** An error as "{name}: {message}" plus its stack, a text as itself, anything else as JSON. */
export function describeFailure(value: unknown): string {
  if (value instanceof Error) return `${value.name}: ${value.message}\n${value.stack ?? ''}`;
  if (typeof value === 'string') return value;
  try {
    const json = JSON.stringify(value);
    if (json !== undefined) return json;
  } catch {
    // cyclic or otherwise not JSON
  }
  return plain(value);
}

export function errorEventDetail(event: ErrorEvent): string {
  if (event.error != null) return describeFailure(event.error);
  return `${event.message} @ ${event.filename}:${event.lineno}:${event.colno}`;
}

export function reportLine(source: string, detail: string, now = new Date()): string {
  return `[${now.toISOString()}] ${source} ${detail}`;
}

export function boundaryReport(error: unknown, componentStack: string | null | undefined): string {
  const e = error instanceof Error ? error : null;
  const head = fill(bootText.boundary, {
    name: e ? e.name : 'Error',
    message: e ? e.message : describeFailure(error),
  });
  return `${head}\n${e?.stack ?? ''}\n${bootText.componentStack}${componentStack ?? ''}`;
}

export function mountFailureReport(error: unknown): string {
  const stack = error instanceof Error && error.stack ? error.stack : plain(error);
  return fill(bootText.mountFail, { stack });
}

/** Writes the report to the console and sends it to the host; resolves once it was sent. */
export function reportFrontendError(text: string): Promise<void> {
  try {
    console.error(bootText.consolePrefix, text);
  } catch {
    // no console
  }
  return logFrontendError(text);
}

let installed = false;

export function installGlobalReporting(target: Window = window): void {
  if (installed) return;
  installed = true;
  target.addEventListener('error', (event) => {
    void reportFrontendError(reportLine(bootText.sourceOnError, errorEventDetail(event)));
  });
  target.addEventListener('unhandledrejection', (event) => {
    void reportFrontendError(reportLine(bootText.sourceRejection, describeFailure(event.reason)));
  });
}
