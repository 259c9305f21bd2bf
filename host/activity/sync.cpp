/*
 * Runs the activity-sync script with Node, once on request or repeatedly on a background thread.
 * run_activity_sync checks its preconditions in a fixed order and returns the first failure's
 * text: a usable projects root, the script, Node, then the application-data directory. Otherwise
 * it passes the script the root, the data directory and the machine identity, and returns the
 * script's standard output. start_auto_sync repeats that call with the delays that sync_timing
 * reads from the environment.
 */
#include "activity/sync.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "scan/node_locator.h"
#include "settings/root_rules.h"
#include "settings/settings_store.h"
#include "activity/machine_identity.h"
#include "activity/unicode_text.h"
#include "diag/log.h"
#include "platform/env.h"
#include "platform/path_form.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "shell/app_dirs.h"

namespace zelvaro::activity {

namespace fs = std::filesystem;

std::expected<std::string, std::string> run_activity_sync() {
  std::string root = zelvaro::normalize_root(zelvaro::resolve_projects_root());
  if (!zelvaro::is_usable_root(root)) return std::unexpected(std::string("projects_root yo'q"));

  fs::path script = fs::path(root) / "zelvaro" / "tools" / "activity-sync.mjs";
  std::error_code ec;
  // A status error, such as denied access, is reported the same way as a missing script.
  auto status = fs::status(script, ec);
  if (ec || !fs::exists(status)) return std::unexpected("sync skript topilmadi: " + display_path(script));

  auto node = zelvaro::locate_node();
  if (!node) return std::unexpected(std::string("node topilmadi"));

  auto app_data = app_data_dir();
  if (!app_data) return std::unexpected(app_data.error());

  auto run = run_process(*node, {argument_path_form(script.string()), "--meta", root, "--appdata",
                                 argument_path_form(app_data->string()), "--machine", machine_identity()});
  if (!run) return std::unexpected("sync ishga tushmadi: " + run.error());

  // Only standard output is kept and the exit code is not looked at; bytes that are not valid
  // UTF-8 are replaced, not rejected.
  std::string output = lossy_utf8(run->out);
  // The log gets the trimmed text, while the caller gets the output unchanged.
  append_log("activity-sync: " + std::string(trim_white_space(output)));
  return output;
}

SyncTiming sync_timing() {
  SyncTiming timing;
  auto text = env_var("ZELVARO_TEST_SYNC_TIMING_MS");
  if (!text) return timing;
  char* end = nullptr;
  long first = std::strtol(text->c_str(), &end, 10);
  // Example: "100,200" gives first 100 and leaves end on the comma; "x" or an empty value leaves
  // end on a non-comma, so the defaults stay.
  if (*end != ',' || first < 0) return timing;
  long every = std::strtol(end + 1, &end, 10);
  // The second number must end the text and be positive, so "100," and "100,0" also keep the
  // defaults.
  if (*end != '\0' || every <= 0) return timing;
  return {std::chrono::milliseconds(first), std::chrono::milliseconds(every)};
}

void start_auto_sync(EventSink& events, SyncTiming timing) {
  // The sink is captured by reference, so it must outlive this endless thread.
  std::thread([&events, timing] {
    std::this_thread::sleep_for(timing.first);
    for (;;) {
      try {
        // Only a successful run emits; a failure or an exception just waits for the next turn, and
        // `every` counts from the end of the run.
        if (run_activity_sync()) events.emit("activity-changed", nullptr);
      } catch (...) {
        // A failed run is dropped; the next one comes at the usual time.
      }
      std::this_thread::sleep_for(timing.every);
    }
  }).detach();
}

}  // namespace zelvaro::activity
