#pragma once

#include <filesystem>
#include <optional>

namespace zelvaro {

// "scanner/scan.mjs" in the resource directory, when something exists there. Any thread.
std::optional<std::filesystem::path> locate_scan_script();

}  // namespace zelvaro
