#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/json.h"

namespace zelvaro {

// The host's settings record, kept in "settings.json" of the application-data directory.
// Every function here reads or replaces the whole file anew; any thread.
struct AppSettings {
  std::string projects_root;  // empty: no root chosen
};

json settings_json(const AppSettings& settings);

// The file's exact bytes: two-space JSON with the one member, no final line feed.
std::string settings_file_text(std::string_view projects_root);

// The stored root, or nothing when the text is not a JSON object holding `projects_root`
// exactly once as a string (other members are ignored).
std::optional<std::string> parse_settings_text(std::string_view text);

std::expected<std::filesystem::path, std::string> settings_file_path();

// Nothing when the directory, the file or its content is unavailable.
std::optional<AppSettings> load_settings();

// Replaces the file; fails with the directory's error or "sozlама yozилмади: …".
std::expected<void, std::string> save_settings(std::string_view projects_root);

// The stored root as it stands; without a readable file, the first accepted default
// candidate, else the snapshot's usable root, else empty, which is then saved.
std::string resolve_projects_root();

// Once per start: after a version change, a stored root is normalised, emptied when it is
// no longer a directory, and the version marker is rewritten.
void repair_settings_after_version_change();

// The `get_settings` and `set_projects_root` command bodies.
AppSettings get_settings();
std::expected<AppSettings, std::string> set_projects_root(std::string_view root);

}  // namespace zelvaro
