/*
 * Turns file-system notices about activity journals into debounced activity-changed events.
 * run_activity_watcher watches the local directory without sub-directories and the shared one with
 * them, then drains the queue. A relevant notice opens a burst, which ends after kQuietPeriod
 * passes with no notice, and each burst emits one event.
 */
#include "activity/watcher.h"

#include <thread>

#include "activity/journal.h"
#include "diag/log.h"
#include "platform/paths.h"

namespace zelvaro::activity {

namespace fs = std::filesystem;

bool is_relevant(const WatchItem& item) {
  if (item.error) return false;
  for (const auto& path : item.paths) {
    // The match is case-sensitive, and a name such as ".jsonl" has no extension, so neither
    // counts.
    if (path.extension() == ".jsonl") return true;
  }
  return false;
}

void run_activity_watcher(const fs::path& local_dir, EventSink& events, std::shared_ptr<WatchQueue> queue) {
  auto watcher = FileWatcher::create(queue);
  if (!watcher) {
    append_log("activity-watcher yaratilmadi: " + watcher.error());
    return;
  }
  if (auto watched = (*watcher)->watch(local_dir, false); !watched) {
    append_log("activity-watcher watch xato: " + watched.error());
    return;
  }
  if (auto shared = shared_activity_dir()) {
    (void)(*watcher)->watch(*shared, true);
    append_log("activity-watcher meta: " + display_path(*shared));
  }
  // This line is written only once both watches are in place, and the tests wait for it.
  append_log("activity-watcher ishga tushdi: " + display_path(local_dir));

  for (;;) {
    auto item = queue->pop();
    if (!item) return;
    if (!is_relevant(*item)) continue;
    // A burst: every further item restarts the quiet period.
    for (;;) {
      WatchItem next;
      // Any notice, relevant or not, restarts the wait; a closed queue ends the watcher mid-burst
      // without emitting.
      auto waited = queue->pop_until(std::chrono::steady_clock::now() + kQuietPeriod, next);
      if (waited == WatchQueue::Wait::closed) return;
      if (waited == WatchQueue::Wait::timed_out) break;
    }
    try {
      events.emit("activity-changed", nullptr);
    } catch (...) {
      // The page may be gone; the next burst tries again.
    }
  }
}

void start_activity_watcher(EventSink& events) {
  auto local = local_activity_dir();
  if (!local) return;
  std::error_code ec;
  // A failure here is left to the watch call, which logs it.
  fs::create_directories(*local, ec);
  std::thread([&events, dir = *local] {
    run_activity_watcher(dir, events, std::make_shared<WatchQueue>());
  }).detach();
}

}  // namespace zelvaro::activity
