// The screen left in the root element when the page could not even mount. Drawn with inline
// styles and plain DOM calls so that it needs neither the style sheet nor the page's framework.
import { bootText } from '../../lib/strings';

export function showMountFailure(root: HTMLElement): void {
  const doc = root.ownerDocument;
  const screen = doc.createElement('div');
  screen.setAttribute('role', 'alert');
  Object.assign(screen.style, {
    minHeight: '100vh',
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    justifyContent: 'center',
    gap: '16px',
    background: '#0d1117',
    color: '#e6edf3',
    fontFamily: 'system-ui, -apple-system, "Segoe UI", sans-serif',
  });

  const title = doc.createElement('div');
  title.textContent = bootText.mountFailTitle;
  Object.assign(title.style, { fontSize: '20px', fontWeight: '700' });

  const button = doc.createElement('button');
  button.type = 'button';
  button.textContent = bootText.reload;
  Object.assign(button.style, {
    background: '#f97316',
    color: '#ffffff',
    border: 'none',
    borderRadius: '8px',
    padding: '10px 18px',
    fontWeight: '600',
    cursor: 'pointer',
  });
  button.addEventListener('click', () => {
    try {
      doc.defaultView?.sessionStorage.clear();
    } catch {
      // storage unavailable
    }
    doc.defaultView?.location.reload();
  });

  screen.append(title, button);
  root.replaceChildren(screen);
}
