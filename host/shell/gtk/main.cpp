// The desktop program: one window, no arguments.
#include <gtk/gtk.h>

#include <cstdio>

#include "bridge/dispatcher.h"
#include "bridge/task_pool.h"
#include "shell/gtk/gtk_shell.h"
#include "shell/identity.h"
#include "shell/single_instance.h"
#include "shell/startup.h"

using namespace zelvaro;

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "Zelvaroни ishга tushириб bo'лмади: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main() {
  // Starts null and is set only after the window is built, so a second launch that arrives earlier
  // presents nothing.
  gtk::GtkShell* shell_for_handover = nullptr;
  // A later launch's request is posted to the GTK main loop, so the pointer is read on the same
  // thread that sets it.
  bool first = claim_single_instance(kAppId, [&shell_for_handover] {
    gtk::GtkShell::post([&shell_for_handover] {
      if (shell_for_handover) shell_for_handover->present_main_window();
    });
  });
  // This is not the first instance, so the program exits with status 0.
  if (!first) return 0;

  g_set_prgname(kAppId);
  g_set_application_name(kDisplayName);
  if (!gtk_init_check(nullptr, nullptr)) return fail("grafik ekranga (display) ulanib bo'lmadi");

  gtk::GtkShell shell;
  static PageFlags flags;
  TaskPool pool;
  CommandTable table = build_command_table();
  Context context{shell, shell, flags};
  Dispatcher dispatcher(table, context, pool);

  run_startup_before_window(context);
  if (auto built = shell.build_main_window(dispatcher); !built) return fail(built.error());
  shell_for_handover = &shell;
  start_page_watchdog(context);

  gtk_main();
  // Background threads are not joined: the process ends with the window.
  std::fflush(nullptr);
  // _Exit skips static destructors and atexit handlers, so threads still running cannot touch
  // destroyed objects. The flush before it keeps buffered output.
  std::_Exit(0);
}
