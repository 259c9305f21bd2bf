import { Component, type CSSProperties, type ErrorInfo, type ReactNode } from 'react';
import { storageKeys } from '../../lib/storageKeys';
import { bootText } from '../../lib/strings';
import { boundaryReport, reportFrontendError } from './reporting';

interface Props {
  children: ReactNode;
}

interface State {
  error: unknown;
  failed: boolean;
}

function reloadPage() {
  try {
    sessionStorage.removeItem(storageKeys.reloadCount);
  } catch {
    // storage unavailable
  }
  location.reload();
}

/** Catches render failures of the whole application and offers a reload or another try. */
export class ErrorBoundary extends Component<Props, State> {
  state: State = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): State {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    void reportFrontendError(boundaryReport(error, info.componentStack));
  }

  render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    return (
      <CrashScreen
        error={this.state.error}
        onReload={reloadPage}
        onResume={() => this.setState({ error: null, failed: false })}
      />
    );
  }
}

const button: CSSProperties = {
  borderRadius: 8,
  padding: '10px 18px',
  fontSize: 14,
  cursor: 'pointer',
};

function CrashScreen({ error, onReload, onResume }: { error: unknown; onReload: () => void; onResume: () => void }) {
  const summary =
    error instanceof Error ? `${error.name}: ${error.message}` : `Error: ${typeof error === 'string' ? error : String(error)}`;
  return (
    <div
      role="alert"
      style={{
        minHeight: '100vh',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        background: '#0d1117',
        color: '#e6edf3',
        fontFamily: 'system-ui, -apple-system, "Segoe UI", Roboto, sans-serif',
        padding: 24,
        boxSizing: 'border-box',
      }}
    >
      <div style={{ maxWidth: 560, width: '100%' }}>
        <h1 style={{ fontSize: 22, fontWeight: 700, margin: '0 0 12px' }}>{bootText.crashTitle}</h1>
        <p style={{ color: '#9aa4b2', lineHeight: 1.5, margin: '0 0 16px' }}>
          {bootText.crashText}
          <code style={{ color: '#c9d1d9' }}>{bootText.crashFile}</code>
          {bootText.crashTail}
        </p>
        <pre
          style={{
            background: '#161b22',
            border: '1px solid #30363d',
            borderRadius: 8,
            padding: 12,
            fontSize: 12,
            color: '#f78166',
            maxHeight: 200,
            overflow: 'auto',
            whiteSpace: 'pre-wrap',
            wordBreak: 'break-word',
            margin: '0 0 16px',
          }}
        >
          {summary}
        </pre>
        <div style={{ display: 'flex', gap: 12 }}>
          <button
            type="button"
            onClick={onReload}
            style={{ ...button, background: '#f97316', color: '#ffffff', border: 'none', fontWeight: 600 }}
          >
            {bootText.reload}
          </button>
          <button
            type="button"
            onClick={onResume}
            style={{ ...button, background: 'transparent', color: '#c9d1d9', border: '1px solid #30363d' }}
          >
            {bootText.resume}
          </button>
        </div>
      </div>
    </div>
  );
}
