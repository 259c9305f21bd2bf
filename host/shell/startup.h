#pragma once

#include "bridge/context.h"

namespace zelvaro {

// Main thread, once, before the main window is built: the start-up log lines, the stored
// settings, and the background threads that watch and synchronise the activity journals.
void run_startup_before_window(Context& context);

// Main thread, once, right after the main window is built.
void start_page_watchdog(Context& context);

}  // namespace zelvaro
