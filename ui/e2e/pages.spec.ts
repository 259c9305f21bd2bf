import type { ProjectRecord } from '../lib/host/types';
import { ODD, expect, test } from './pages';

const rows = (page: import('@playwright/test').Page) => page.getByRole('table').getByRole('link');
const countLine = (page: import('@playwright/test').Page) => page.getByRole('status').filter({ hasText: 'loyiha' });

test('a dashboard counter opens the filtered list', async ({ page, site }) => {
  const projects = site.doc.projects as ProjectRecord[];
  const ahead = projects.filter((p) => (p.git?.ahead ?? 0) > 0).length;
  await site.open(page, '/');
  await page.getByRole('button', { name: /^Push kutilmoqda/ }).click();
  await expect(page).toHaveURL(/\/loyihalar\?quick=push$/);
  await expect(countLine(page)).toHaveText(`${ahead} / ${projects.length} loyiha`);
  await expect(page.getByRole('combobox', { name: 'Tez-filtr' })).toHaveValue('push');
});

test('a status map cell opens the list with its category and status', async ({ page, site }) => {
  const projects = site.doc.projects as ProjectRecord[];
  await site.open(page, '/');
  const cell = page.getByRole('button', { name: / · Faol: [1-9]\d* loyiha$/ }).first();
  const count = Number((await cell.textContent())?.trim());
  await cell.click();
  await expect(page).toHaveURL(/\/loyihalar\?status=faol&cat=[^&]+$/);
  const cat = new URL(page.url()).searchParams.get('cat');
  const expected = projects.filter((p) => p.status === 'faol' && p.category === cat).map((p) => p.name);
  expect(expected).toHaveLength(count);
  await expect(rows(page)).toHaveCount(count);
  await expect(page.getByRole('combobox', { name: 'Stack' })).toHaveValue(cat!);
});

test('a category the page does not know sorts last in the status map', async ({ page, site }) => {
  await site.open(page, '/');
  await expect(page.getByRole('rowheader').last()).toHaveText('cobol (1)');
});

test('the grid sort "attention" leaves the address, any other sort writes it', async ({ page, site }) => {
  await site.open(page, '/loyihalar?sort=loc');
  await page.getByRole('button', { name: "Karta ko'rinishi" }).click();
  const sort = page.getByRole('combobox', { name: 'Saralash' });
  await expect(sort).toHaveValue('loc');
  await sort.selectOption('attention');
  await expect(page).toHaveURL(/\/loyihalar$/);
  await sort.selectOption('name');
  await expect(page).toHaveURL(/\/loyihalar\?sort=name$/);
});

test('back and forward restore the filters', async ({ page, site }) => {
  await site.open(page, '/');
  await page.getByRole('button', { name: /^Faol/ }).click();
  await expect(page).toHaveURL(/\?status=faol$/);
  await page.getByRole('searchbox').fill('a');
  await expect(page).toHaveURL(/\?q=a&status=faol$/);
  const first = rows(page).first();
  const name = await first.getAttribute('aria-label');
  await first.click();
  await expect(page.getByRole('heading', { level: 2 })).toHaveText(name!);
  await page.goBack();
  await expect(page).toHaveURL(/\/loyihalar\?q=a&status=faol$/);
  await expect(page.getByRole('searchbox')).toHaveValue('a');
  await expect(page.getByRole('combobox', { name: 'Holat' })).toHaveValue('faol');
  await page.goBack();
  await expect(page).toHaveURL(/\/$/);
  await page.goForward();
  await expect(page.getByRole('searchbox')).toHaveValue('a');
  await expect(page.getByRole('combobox', { name: 'Holat' })).toHaveValue('faol');
});

test('leaving the list at once after a keystroke goes where one clicked and keeps the text', async ({ page, site }) => {
  await site.open(page, '/loyihalar');
  await page.getByRole('searchbox').waitFor();
  // The keystroke and the click in one go, before the page has drawn a frame in between.
  await page.evaluate(() => {
    const input = document.querySelector<HTMLInputElement>('input[type="search"]')!;
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, 'a');
    input.dispatchEvent(new Event('input', { bubbles: true }));
    document.querySelector<HTMLAnchorElement>('nav a[href="/"]')!.click();
  });
  await expect(page.getByRole('heading', { level: 1, name: 'Dashboard' })).toBeVisible();
  await page.waitForTimeout(300);
  await expect(page).toHaveURL(/\/$/);
  await page.goBack();
  await expect(page).toHaveURL(/\/loyihalar\?q=a$/);
  await expect(page.getByRole('searchbox')).toHaveValue('a');
});

test('a project whose name has a space and a percent sign opens its page', async ({ page, site }) => {
  await site.open(page, '/loyihalar');
  await page.getByRole('searchbox').fill('100%');
  await rows(page).filter({ hasText: ODD.spaced }).click();
  await expect(page).toHaveURL(/\/loyiha\/yangi%20ilova%20100%25$/);
  await expect(page.getByRole('heading', { level: 2 })).toHaveText(ODD.spaced);
  await page.reload();
  await expect(page.getByRole('heading', { level: 2 })).toHaveText(ODD.spaced);
});

test('an unknown name shows the not-found box', async ({ page, site }) => {
  await site.open(page, '/loyiha/yo%27q%20loyiha');
  await expect(page.getByText('"yo\'q loyiha" loyihasi topilmadi.')).toBeVisible();
  await page.getByRole('link', { name: 'Umumiyga qaytish' }).click();
  await expect(page).toHaveURL(/\/$/);
});

test('the play project shows its track, the 31-day project draws nothing in the trend', async ({ page, site }) => {
  await site.open(page, `/loyiha/${ODD.play}`);
  await expect(page.getByText("Google Play'da (yopiq-test)")).toBeVisible();
  await site.open(page, '/');
  // 31 × 50 commits would dwarf every real day if they were counted.
  await expect(page.getByText(/^\d+(\.\d)?k? commit · \d+ faol repo/)).not.toContainText('1.5k');
  await site.open(page, `/loyiha/${ODD.longActivity}`);
  await expect(page.getByRole('img', { name: "So'nggi 31 kun faollik" })).toBeVisible();
});

test('table headers sort the rows', async ({ page, site }) => {
  const names = (site.doc.projects as ProjectRecord[]).map((p) => p.name);
  const collator = new Intl.Collator('en');
  const byName = [...names].sort(collator.compare);
  await site.open(page, '/loyihalar');
  const header = page.getByRole('button', { name: 'Loyiha' });
  await header.click();
  await expect(page.getByRole('columnheader', { name: 'Loyiha' })).toHaveAttribute('aria-sort', 'ascending');
  await expect(rows(page).first()).toHaveAttribute('aria-label', byName[0]);
  // The table draws the rows past its first screen as one scrolls towards them.
  await page.locator('main').evaluate((main) => main.scrollTo(0, main.scrollHeight));
  await expect(rows(page).last()).toHaveAttribute('aria-label', byName[byName.length - 1]);
  await header.click();
  await expect(rows(page).first()).toHaveAttribute('aria-label', byName[byName.length - 1]);
  // Enter on a focused row opens it.
  await rows(page).first().focus();
  await page.keyboard.press('Enter');
  await expect(page.getByRole('heading', { level: 2 })).toHaveText(byName[byName.length - 1]);
});

test('the grid or list view survives a reload', async ({ page, site }) => {
  await site.open(page, '/loyihalar');
  await expect(page.getByRole('table')).toBeVisible();
  await page.getByRole('button', { name: "Karta ko'rinishi" }).click();
  await expect(page.getByRole('table')).toHaveCount(0);
  await page.reload();
  await expect(page.getByRole('combobox', { name: 'Saralash' })).toBeVisible();
  await expect(page.getByRole('table')).toHaveCount(0);
  await page.getByRole('button', { name: "Jadval ko'rinishi" }).click();
  await page.reload();
  await expect(page.getByRole('table')).toBeVisible();
  await expect(page.getByRole('combobox', { name: 'Saralash' })).toHaveCount(0);
});

for (const [width, height] of [
  [1440, 900],
  [1024, 720],
]) {
  for (const theme of ['light', 'dark'] as const) {
    test(`screenshots ${width}x${height} ${theme}`, async ({ page, site }, info) => {
      await page.setViewportSize({ width, height });
      const pages: Array<[string, string]> = [
        ['dashboard', '/'],
        ['projects', '/loyihalar'],
        ['projects-grid', '/loyihalar'],
        ['project', `/loyiha/${encodeURIComponent((site.doc.projects as ProjectRecord[])[0].name)}`],
      ];
      for (const [label, path] of pages) {
        await page.addInitScript((view) => localStorage.setItem('projects-view', JSON.stringify(view)), label === 'projects-grid' ? 'grid' : 'list');
        await site.open(page, path, theme);
        await page.getByRole('main').waitFor();
        await page.waitForLoadState('networkidle');
        const file = info.outputPath(`${label}-${width}x${height}-${theme}.png`);
        await page.screenshot({ path: file });
        await info.attach(`${label} ${width}x${height} ${theme}`, { path: file, contentType: 'image/png' });
      }
    });
  }
}
