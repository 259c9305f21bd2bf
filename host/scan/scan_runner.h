#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/context.h"
#include "bridge/json.h"

namespace zelvaro {

// The answer of `run_scan`.
struct ScanResult {
  bool ok = false;
  std::uint32_t count = 0;
  std::string root;
  std::optional<std::string> message;  // nothing exactly when `ok`
  bool used_fallback = false;
};

json scan_result_json(const ScanResult& result);

// A failed scan result for the user to read.
ScanResult scan_error(std::string root, std::string message);

// Runs the whole scan on the calling thread (a task-pool worker): checks the root and the
// tools, starts the scanner, emits `scan-progress` for each progress line while it runs and
// `scan-done` after a successful run, and logs every step. Scans of this user never overlap:
// a scan that finds another one running (in any process) waits for it to end, then runs.
// Fails only when the cache file's path cannot be formed.
std::expected<ScanResult, std::string> run_scan(EventSink& events);

}  // namespace zelvaro
