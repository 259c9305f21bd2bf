// The activity pages against the real host: journal lines that the hook appends reach the open
// feed and conversation through the host's watcher, the hook banner installs the hook into a
// temporary home folder, Sync reaches the host, and the terminal windows resize, minimise and
// maximise. Screenshots of both views in both themes are attached to the report.
import { appendFileSync, copyFileSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { expect, test } from './host';

const snapshot = join(import.meta.dirname, '..', '..', 'resources', 'snapshot', 'projects.json');
const PROJECT = 'e2e-demo';

function journalLine(title: string, extra: Record<string, unknown> = {}): string {
  return `${JSON.stringify({ ts: new Date().toISOString(), project: PROJECT, title, summary: `${title} — batafsil`, kind: 'javob', ...extra })}\n`;
}

function appendLine(appData: string, title: string) {
  appendFileSync(join(appData, 'activity', `${PROJECT}.jsonl`), journalLine(title));
}

test.use({
  hostOptions: {
    prepare: ({ appData }) => {
      // A cached scan, so the page opens on its routes rather than the setup screen.
      copyFileSync(snapshot, join(appData, 'projects.json'));
      mkdirSync(join(appData, 'activity'), { recursive: true });
      appendFileSync(join(appData, 'activity', `${PROJECT}.jsonl`), journalLine('Birinchi javob'));
    },
  },
});

function watchProblems(page: Page): string[] {
  const problems: string[] = [];
  page.on('pageerror', (error) => problems.push(`pageerror: ${error.message}`));
  return problems;
}

async function openPage(page: Page, url: string, path: string) {
  const address = new URL(url);
  address.pathname = path;
  await page.goto(address.toString());
}

test('a line appended to the journal appears in the open feed without a click', async ({ page, host }) => {
  const problems = watchProblems(page);
  await openPage(page, host.url, '/faoliyat');
  const main = page.getByRole('main');
  await expect(main.getByText('Birinchi javob', { exact: true })).toBeVisible();
  await expect(main.getByText('1 yozuv', { exact: true }).first()).toBeVisible();
  await expect(main.getByText(/faqat desktop ilovada/)).toHaveCount(0);

  appendLine(host.appData, 'Ikkinchi javob');
  await expect(main.getByText('Ikkinchi javob', { exact: true })).toBeVisible();
  await expect(main.getByRole('button', { name: 'Hammasi · 2' })).toBeVisible();
  expect(problems).toEqual([]);
});

test('the open conversation follows the journal, the banner installs the hook, Sync reaches the host', async ({ page, host }) => {
  const problems = watchProblems(page);
  await openPage(page, host.url, '/suhbatlar');
  const main = page.getByRole('main');

  // Every document project has a conversation; the journal's own project one as well.
  await main.getByRole('button', { name: new RegExp(PROJECT) }).click();
  const pane = main.getByRole('list', { name: PROJECT });
  await expect(pane.getByText('Birinchi javob', { exact: true })).toBeVisible();
  appendLine(host.appData, 'Yangi javob');
  await expect(pane.getByText('Yangi javob', { exact: true })).toBeVisible();
  await expect(main.getByText('2 yozuv', { exact: true })).toBeVisible();

  // The hook is not installed in the temporary home folder: the banner offers it.
  const banner = main.getByRole('region', { name: "Hook (AI Chat)'ni yoqasizmi?" });
  await expect(banner).toBeVisible();
  await banner.getByRole('button', { name: 'Yoqish' }).click();
  await expect(banner).toHaveCount(0);
  const settings = readFileSync(join(host.home, '.claude', 'settings.json'), 'utf8');
  expect(settings).toContain('activity-hook.mjs');

  const answered = page.waitForResponse(
    (response) => response.url().endsWith('/__zelvaro/invoke') && (response.request().postData() ?? '').includes('"sync_activity"'),
  );
  await main.getByRole('button', { name: 'Sync' }).click();
  const response = await answered;
  expect(response.status()).toBe(200);
  expect(problems).toEqual([]);
});

test('terminal windows resize, minimise, maximise and close with Escape', async ({ page, host }) => {
  await page.setViewportSize({ width: 1400, height: 900 });
  await openPage(page, host.url, '/suhbatlar');
  const main = page.getByRole('main');
  await main.getByRole('button', { name: 'Terminal' }).click();

  const win = main.getByRole('region', { name: PROJECT });
  const body = win.getByTestId('terminal-body');
  await expect(win.getByText('Birinchi javob', { exact: true })).toBeVisible();
  const before = (await body.boundingBox())!.height;

  const handle = win.getByRole('separator', { name: "O'lchamni o'zgartirish" });
  const box = (await handle.boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2, box.y + 60, { steps: 4 });
  await page.mouse.up();
  await expect.poll(async () => Math.round((await body.boundingBox())!.height)).toBe(Math.round(before + 60 - 4));
  const stored = await page.evaluate((key) => localStorage.getItem(key), `term-h:${PROJECT}`);
  expect(Number(stored)).toBeGreaterThan(before);

  await win.getByRole('button', { name: '16:9 ga qaytarish' }).click();
  await expect.poll(async () => Math.round((await body.boundingBox())!.height)).toBe(Math.round(before));

  await win.getByRole('button', { name: "Yig'ish" }).click();
  await expect(win).toHaveCount(0);
  await main.getByRole('button', { name: new RegExp(PROJECT) }).click();
  await expect(win).toBeVisible();

  await win.getByRole('button', { name: 'Full ekran' }).click();
  const dialog = page.getByRole('dialog', { name: PROJECT });
  await expect(dialog.getByRole('button', { name: 'Qaytarish' })).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(dialog).toHaveCount(0);
});

test('screenshots of the feed, the chat view and the terminal grid, light and dark', async ({ page, host }, testInfo) => {
  await page.setViewportSize({ width: 1400, height: 900 });
  // Kept as files in the test's output folder and attached to the report.
  const shot = async (name: string) => {
    const path = testInfo.outputPath(name);
    await page.screenshot({ path });
    await testInfo.attach(name, { path, contentType: 'image/png' });
  };
  for (let i = 0; i < 6; i++) appendLine(host.appData, `Javob ${i + 2}`);
  await openPage(page, host.url, '/faoliyat');
  for (const theme of ['light', 'dark'] as const) {
    await page.evaluate((value) => localStorage.setItem('zelvaro-theme', value), theme);
    await openPage(page, host.url, '/faoliyat');
    await expect(page.getByRole('main').getByText('Javob 7', { exact: true })).toBeVisible();
    await shot(`feed-${theme}.png`);

    await openPage(page, host.url, '/suhbatlar');
    const main = page.getByRole('main');
    await main.getByRole('button', { name: 'Suhbat' }).click();
    await main.getByRole('button', { name: new RegExp(PROJECT) }).click();
    await expect(main.getByRole('list', { name: PROJECT }).getByText('Javob 7', { exact: true })).toBeVisible();
    await shot(`chat-${theme}.png`);

    await main.getByRole('button', { name: 'Terminal' }).click();
    await expect(main.getByRole('region', { name: PROJECT }).getByText('Javob 7', { exact: true })).toBeVisible();
    await shot(`terminal-${theme}.png`);
  }
});
