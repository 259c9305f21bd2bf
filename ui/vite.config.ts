import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

export default defineConfig({
  base: '/',
  plugins: [react(), tailwindcss()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
  },
  test: {
    environment: 'jsdom',
    include: ['{app,lib,components,pages}/**/*.test.{ts,tsx}'],
    setupFiles: ['./test-setup.ts'],
    // jsdom renders are slow on a loaded two-core machine; a time-out here is not a verdict.
    testTimeout: 30_000,
    // Formatters work in local time; a zone away from UTC shows it.
    env: { TZ: 'Asia/Tashkent' },
    restoreMocks: true,
    unstubGlobals: true,
    pool: 'forks',
    maxWorkers: 2,
  },
});
