#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "bridge/json.h"

namespace zelvaro {

// The last scan's projects document: "projects.json" in the application-data directory,
// written by the scanner only; the host reads it whole or deletes it. Any thread.

// Fails with the application-data directory's error text.
std::expected<std::filesystem::path, std::string> projects_cache_path();

// "snapshot/projects.json" in the resource directory, when something exists there.
std::optional<std::filesystem::path> locate_snapshot();

// The cache file, else the snapshot, parsed; any well-formed JSON value passes unchanged.
std::expected<json, std::string> read_projects();

std::expected<bool, std::string> scan_cache_exists();

// Deletes the cache file; a missing one is success.
std::expected<void, std::string> clear_cache();

}  // namespace zelvaro
