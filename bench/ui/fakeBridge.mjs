// A scripted stand-in for the host's bridge object, installed into a browser page before its
// scripts run. Answers the commands the pages need from the given document and journal.

/** Runs in the page. */
function install({ doc, journal, hook }) {
  const listeners = new Map();
  const answers = {
    read_projects: () => doc,
    scan_cache_exists: () => true,
    list_activity: (args) => journal.slice(0, args.limit ?? journal.length),
    hook_status: () => hook,
    get_settings: () => ({ projects_root: '/home/u/Projects' }),
    debug_log_path: () => '/tmp/scan-debug.log',
    read_debug_log: () => '',
    sync_activity: () => 'ok',
    report_page_alive: () => null,
    log_frontend_error: () => null,
  };
  window.__benchBridge = { listeners, journal };
  window.__ZELVARO__ = {
    invoke: async (command, args) => {
      const answer = answers[command];
      if (!answer) throw `unknown command: ${command}`;
      return answer(args ?? {});
    },
    listen: async (event, handler) => {
      listeners.set(event, handler);
      return () => listeners.delete(event);
    },
  };
}

export async function installFakeBridge(page, data) {
  await page.addInitScript(install, data);
}
