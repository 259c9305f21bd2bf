import { expect, test } from './host';

test('the page runs in desktop mode and reads the diagnostic log through the bridge', async ({ page, host }) => {
  const problems: string[] = [];
  page.on('pageerror', (error) => problems.push(`pageerror: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });

  await page.goto(host.url);

  // The log card appears only inside the host, and its path is the isolated data folder's.
  await expect(page.getByRole('heading', { name: 'Diagnostik log (v1.6.0)' })).toBeVisible();
  await expect(page.getByText(host.logPath, { exact: true })).toBeVisible();
  await expect(page.getByRole('region', { name: 'scan-debug.log' })).toContainText(
    '############### ILOVA ISHGA TUSHDI ###############',
  );

  // The page told the host it rendered, and the host wrote that down.
  await expect.poll(() => host.readLog()).toContain('[webview-js] render-called');
  expect(problems).toEqual([]);
});
