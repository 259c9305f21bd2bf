import type { Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect, missingCommands, test, type Host } from './host';

const SETUP_TITLE = 'Zelvaro\u0433\u0430 xush kelibsiz';
const SETTINGS = 'Sozlam\u0430\u043b\u0430\u0440';
const THEME = 'Tem\u0430\u043d\u0438 almashtirish';

function gitRepos(root: string, names: string[]) {
  for (const name of names) {
    const dir = join(root, name);
    mkdirSync(dir, { recursive: true });
    execFileSync('git', ['init', '-q', dir]);
  }
}

// These pages need the host's settings and projects cache; until it answers them, say so.
test.beforeAll(() => {
  const missing = missingCommands(['get_settings', 'scan_cache_exists']);
  test.skip(missing.length > 0, `the host does not answer ${missing.join(', ')} yet`);
});

// A real projects root where the host looks for one by itself: two repositories in ~/Projects,
// one more in ~/Other for changing the root.
test.use({
  hostOptions: {
    scans: true,
    prepare: ({ home }) => {
      gitRepos(join(home, 'Projects'), ['alpha', 'beta']);
      gitRepos(join(home, 'Other'), ['gamma']);
    },
  },
});

function watchProblems(page: Page): string[] {
  const problems: string[] = [];
  page.on('pageerror', (error) => problems.push(`pageerror: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  return problems;
}

/** Waits until no scan runs: the header's rescan button reads "Yangilash" again. */
async function scanEnded(page: Page) {
  await expect(page.getByRole('banner').getByRole('button', { name: 'Yangilash' })).toBeEnabled({ timeout: 60_000 });
}

async function firstScan(page: Page, host: Host) {
  await page.goto(host.url);
  await page.getByRole('button', { name: 'Skanerlash' }).click();
  // A shipped snapshot may show the pages already while the first scan runs.
  await scanEnded(page);
  await expect(page.getByRole('heading', { level: 1, name: 'Dashboard' })).toBeVisible();
  await expect(page.getByRole('banner')).toContainText('2 loyiha · yangilan');
}

async function setTheme(page: Page, theme: 'light' | 'dark') {
  const html = page.locator('html');
  const isDark = await html.evaluate((el) => el.classList.contains('dark'));
  if (isDark !== (theme === 'dark')) await page.getByRole('banner').getByRole('button', { name: THEME }).click();
  await expect(html).toHaveClass(theme === 'dark' ? /\bdark\b/ : /^(?!.*\bdark\b)/);
}

async function keepScreenshots(page: Page, name: string) {
  for (const theme of ['light', 'dark'] as const) {
    await setTheme(page, theme);
    const path = test.info().outputPath(`${name}-${theme}.png`);
    await page.screenshot({ path, animations: 'disabled' });
  }
}

/** Records the theme class at the moment the style sheet enters the page. */
async function recordThemeAtStyleSheet(page: Page) {
  await page.addInitScript(() => {
    const seen: string[] = [];
    (window as unknown as { themeAtStyleSheet: string[] }).themeAtStyleSheet = seen;
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) {
          if (node instanceof HTMLLinkElement && node.rel === 'stylesheet') {
            seen.push(document.documentElement.classList.contains('dark') ? 'dark' : 'light');
          }
        }
      }
    }).observe(document, { childList: true, subtree: true });
  });
}

const themeAtStyleSheet = (page: Page) =>
  page.evaluate(() => (window as unknown as { themeAtStyleSheet: string[] }).themeAtStyleSheet);

test('first run: setup with the root the host found, scan with progress, then the frame', async ({ page, host }) => {
  const problems = watchProblems(page);
  await page.goto(host.url);

  await expect(page.getByRole('heading', { name: SETUP_TITLE })).toBeVisible();
  const root = page.getByLabel('Loyih\u0430\u043b\u0430\u0440 papk\u0430\u0441\u0438 (projects root)');
  await expect(root).toHaveValue(join(host.home, 'Projects'));

  // Outside the desktop window the folder picker answers nothing: the input stays.
  await page.getByRole('button', { name: 'Papka tanlash…' }).click();
  await expect(root).toHaveValue(join(host.home, 'Projects'));
  await keepScreenshots(page, 'setup');

  await page.getByRole('button', { name: 'Skanerlash' }).click();
  if (host.fixtureScanner) await expect(page.getByRole('progressbar')).toBeVisible();

  await scanEnded(page);
  await expect(page.getByRole('heading', { level: 1, name: 'Dashboard' })).toBeVisible();
  await expect(page.getByRole('banner')).toContainText('2 loyiha · yangilan');
  await expect(page.getByRole('progressbar')).toHaveCount(0);
  const nav = page.getByRole('navigation');
  for (const item of ['Dashboard', 'Loyihalar', 'Faoliyat', 'Hook (AI Chat)']) {
    await expect(nav.getByRole('link', { name: item })).toBeVisible();
  }
  await expect(page.getByRole('banner').getByRole('button', { name: 'Yangilash' })).toBeEnabled();
  await expect(page.getByRole('banner').getByRole('button', { name: SETTINGS })).toBeVisible();
  expect(existsSync(join(host.appData, 'projects.json'))).toBe(true);
  await keepScreenshots(page, 'frame');

  await nav.getByRole('link', { name: 'Loyihalar' }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Barcha loyihalar' })).toBeVisible();
  expect(problems).toEqual([]);
});

test('the theme survives a reload without a light flash, and an unknown stored theme is dark', async ({ page, host }) => {
  await recordThemeAtStyleSheet(page);
  await page.goto(host.url);
  await expect(page.getByRole('heading', { name: SETUP_TITLE })).toBeVisible();
  expect(await themeAtStyleSheet(page)).toEqual(['dark']);

  await setTheme(page, 'light');
  await page.reload();
  await expect(page.getByRole('heading', { name: SETUP_TITLE })).toBeVisible();
  expect(await themeAtStyleSheet(page)).toEqual(['light']);
  await expect(page.locator('html')).not.toHaveClass(/\bdark\b/);

  await setTheme(page, 'dark');
  await page.reload();
  await expect(page.getByRole('heading', { name: SETUP_TITLE })).toBeVisible();
  expect(await themeAtStyleSheet(page)).toEqual(['dark']);

  await page.evaluate(() => localStorage.setItem('zelvaro-theme', 'blue'));
  await page.reload();
  await expect(page.getByRole('heading', { name: SETUP_TITLE })).toBeVisible();
  expect(await themeAtStyleSheet(page)).toEqual(['dark']);
  await expect(page.locator('html')).toHaveClass(/\bdark\b/);
  await expect(page.getByRole('complementary').getByRole('button', { name: THEME })).toHaveText("Yorug' tema");
});

test('the collapsed sidebar stays collapsed after a reload', async ({ page, host }) => {
  await page.goto(host.url);
  await page.getByRole('button', { name: "Sidebarni yig'ish" }).click();
  await expect(page.getByRole('button', { name: 'Sidebarni kengaytirish' })).toBeVisible();
  await page.reload();
  await expect(page.getByRole('button', { name: 'Sidebarni kengaytirish' })).toBeVisible();
  await expect(page.getByRole('complementary')).toHaveCSS('width', '72px');
});

test('the settings dialog stores a normalised root and rescans', async ({ page, host }) => {
  await firstScan(page, host);
  await page.getByRole('button', { name: SETTINGS }).click();
  const dialog = page.getByRole('dialog', { name: 'Sozlamalar' });
  const root = dialog.getByLabel('Loyihalar ildiz\u0438 (projects root)');
  await expect(root).toHaveValue(join(host.home, 'Projects'));
  const save = dialog.getByRole('button', { name: 'Saqlab qayta skan' });
  await root.fill(`  ${join(host.home, 'Projects')}  `);
  await expect(save).toBeDisabled();

  await root.fill('  ~/Other  ');
  await save.click();
  await expect(dialog).toBeHidden({ timeout: 60_000 });
  await expect(page.getByRole('banner')).toContainText('1 loyiha · yangilan');
  const stored = JSON.parse(readFileSync(join(host.appData, 'settings.json'), 'utf8'));
  expect(stored.projects_root).toBe(join(host.home, 'Other'));

  await page.getByRole('button', { name: SETTINGS }).click();
  await expect(root).toHaveValue(join(host.home, 'Other'));
  await page.keyboard.press('Escape');
  await expect(dialog).toBeHidden();
});

test('"Keshni tozalash" empties the cache and rescans', async ({ page, host }) => {
  await firstScan(page, host);
  const cache = join(host.appData, 'projects.json');
  const before = JSON.parse(readFileSync(cache, 'utf8')).generatedAt;

  await page.getByRole('button', { name: SETTINGS }).click();
  const dialog = page.getByRole('dialog', { name: 'Sozlamalar' });
  await dialog.getByRole('button', { name: 'Keshni tozalash' }).click();
  await expect(dialog).toBeHidden({ timeout: 60_000 });
  await scanEnded(page);
  await expect(page.getByRole('heading', { level: 1, name: 'Dashboard' })).toBeVisible();
  await expect(page.getByRole('banner')).toContainText('2 loyiha · yangilan');

  const after = JSON.parse(readFileSync(cache, 'utf8')).generatedAt;
  expect(after).not.toBe(before);
  expect(host.readLog().match(/run_scan CHAQIRILDI/g)).toHaveLength(2);
});

test('reloads at a page address and at an unknown address', async ({ page, host }) => {
  const problems = watchProblems(page);
  await firstScan(page, host);
  const origin = new URL(page.url()).origin;

  await page.goto(`${origin}/loyihalar`);
  await expect(page.getByRole('heading', { level: 1, name: 'Barcha loyihalar' })).toBeVisible();
  await expect(page.getByRole('navigation').getByRole('link', { name: 'Loyihalar' })).toHaveAttribute('aria-current', 'page');

  await page.goto(`${origin}/loyiha/beta`);
  await expect(page.getByRole('heading', { level: 1, name: 'beta' })).toBeVisible();

  await page.goto(`${origin}/yoq-sahifa`);
  await expect.poll(() => host.readLog()).toMatch(/render-called[^]*render-called[^]*render-called[^]*render-called/);
  await expect(page.locator('#root > *')).toHaveCount(1);
  await expect(page.getByRole('heading')).toHaveCount(0);
  await expect(page.getByRole('navigation')).toHaveCount(0);
  expect(problems).toEqual([]);
});
