#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/json.h"

namespace zelvaro {

// What the host reads from the scanner's output. Pure functions; any thread.

// The payload of `scan-progress`.
struct ScanProgress {
  std::uint32_t current = 0;
  std::uint32_t total = 0;
  std::string name;
};

json scan_progress_json(const ScanProgress& progress);

// "[12/148] ✓ web-shop 2.1s" gives 12, 148, "web-shop": a counter in brackets (white space
// and a leading "+" allowed around each unsigned 32-bit number), optional check marks, then
// the first word. Nothing for any other line. `line` must be valid UTF-8.
std::optional<ScanProgress> parse_progress_line(std::string_view line);

// The text shown after "Skaner xato (exit N): ": the last standard-error line that reads
// like an error (Node.js version banners and blank lines dropped), else the last four lines
// joined, else a fixed note. `stderr_text` must be valid UTF-8.
std::string scan_error_detail(std::string_view stderr_text);

}  // namespace zelvaro
