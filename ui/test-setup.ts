import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// Two cores shared with other work: the first render of a file can be slow.
configure({ asyncUtilTimeout: 5000 });

afterEach(() => {
  cleanup();
  localStorage.clear();
  sessionStorage.clear();
  document.documentElement.className = '';
});
