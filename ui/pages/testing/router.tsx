// Renders a page inside a memory router with a probe that shows where the page navigated.
import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter, Route, Routes, useLocation, useNavigationType } from 'react-router';

function Probe() {
  const location = useLocation();
  const type = useNavigationType();
  return <div data-testid="probe" data-nav={type}>{location.pathname + location.search}</div>;
}

export function renderAt(path: string, routes: Record<string, ReactNode>) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        {Object.entries(routes).map(([route, element]) => (
          <Route key={route} path={route} element={element} />
        ))}
        <Route path="*" element={null} />
      </Routes>
      <Probe />
    </MemoryRouter>,
  );
}
