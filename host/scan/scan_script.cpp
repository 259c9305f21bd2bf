/*
 * Resolves the scanner script's resource path; nothing when that resource is absent.
 */
#include "scan/scan_script.h"

#include "shell/app_dirs.h"

namespace zelvaro {

std::optional<std::filesystem::path> locate_scan_script() {
  auto script = resource_path("scanner/scan.mjs");
  if (!script.present) return std::nullopt;
  return script.path;
}

}  // namespace zelvaro
