#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "bridge/context.h"
#include "platform/file_watch.h"

namespace zelvaro::activity {

inline constexpr std::chrono::milliseconds kQuietPeriod{250};

// A notice that names at least one path with the extension "jsonl".
bool is_relevant(const WatchItem& item);

// The watcher: watches the local activity directory and, when it exists, the shared one,
// then emits `activity-changed` once after every burst of relevant changes. Runs on the
// calling thread until `queue` closes (in the application it never does).
void run_activity_watcher(const std::filesystem::path& local_dir, EventSink& events,
                          std::shared_ptr<WatchQueue> queue);

// Start-up: creates the local activity directory and starts the watcher on a detached
// thread. Nothing happens when the application-data directory cannot be determined.
void start_activity_watcher(EventSink& events);

}  // namespace zelvaro::activity
