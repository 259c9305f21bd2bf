#pragma once

#include <chrono>
#include <expected>
#include <string>

#include "bridge/context.h"

namespace zelvaro::activity {

// One run of the synchronisation script: its standard output, or the error text of the
// step that failed. Blocks until the script ends. Any thread.
std::expected<std::string, std::string> run_activity_sync();

struct SyncTiming {
  std::chrono::milliseconds first{8000};
  std::chrono::milliseconds every{300000};
};

// 8 s, then 300 s. Tests shorten both with ZELVARO_TEST_SYNC_TIMING_MS="first,every".
SyncTiming sync_timing();

// Starts the automatic synchronisation on a detached thread that lives as long as the
// process: a run after `first`, then one `every` after each run ends; a successful run
// emits `activity-changed`. Call once.
void start_auto_sync(EventSink& events, SyncTiming timing = sync_timing());

}  // namespace zelvaro::activity
