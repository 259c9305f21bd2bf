import { expect, test } from './host';

test('the page runs in desktop mode and reads the diagnostic log through the bridge', async ({ page, context, host }) => {
  const problems: string[] = [];
  page.on('pageerror', (error) => problems.push(`pageerror: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);

  await page.goto(host.url);

  // The settings button exists only inside the host.
  await page.getByRole('button', { name: 'Sozlam\u0430\u043b\u0430\u0440' }).click();
  const dialog = page.getByRole('dialog', { name: 'Sozlamalar' });
  await expect(dialog.getByRole('heading', { name: 'Diagnostik log (v1.6.0)' })).toBeVisible();
  await expect(dialog.getByText(host.logPath, { exact: true })).toBeVisible();

  await dialog.getByRole('button', { name: 'Log nusxalash' }).click();
  await expect(dialog.getByRole('button', { name: 'Nusxalandi' })).toBeVisible();
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  expect(copied).toContain('############### ILOVA ISHGA TUSHDI ###############');

  // The page told the host it rendered, and the host wrote that down.
  await expect.poll(() => host.readLog()).toContain('[webview-js] render-called');
  expect(problems).toEqual([]);
});
