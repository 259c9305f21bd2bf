/*
 * Keeps the projects root in settings.json under the application-data directory. Reads go through
 * read_whole and parse_settings_text; writes format with settings_file_text and pass the text to
 * replace_file_contents. resolve_projects_root returns a readable stored root as it stands. Only
 * when no readable file exists does it pick a default candidate or the scan snapshot's root, then
 * save it, so later calls reuse that choice even when it is empty.
 * repair_settings_after_version_change uses app-version.txt to re-check the stored root once per
 * version.
 */
#include "settings/settings_store.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/replace_file.h"
#include "platform/text.h"
#include "scan/projects_cache.h"
#include "settings/root_rules.h"
#include "shell/app_dirs.h"
#include "shell/identity.h"

namespace zelvaro {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kVersionMarker = "app-version.txt";

// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> read_whole(const fs::path& path) {
  std::error_code ec;
  // A missing file, or one whose status cannot be read, gives nothing without being opened.
  if (!fs::exists(fs::status(path, ec))) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // Only a read failure counts. An empty file gives an empty string, which parse_settings_text
  // then refuses.
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

// The snapshot's `root`, normalised, when it is a usable root.
std::string snapshot_root() {
  // Each failed step gives empty: no snapshot, an unreadable file, non-JSON text, a missing or
  // non-string "root", or an unusable root. Parsing with exceptions off yields a discarded value
  // instead of throwing.
  auto snapshot = locate_snapshot();
  if (!snapshot) return {};
  auto text = read_whole(*snapshot);
  if (!text) return {};
  json document = json::parse(*text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return {};
  auto root = document.find("root");
  if (root == document.end() || !root->is_string()) return {};
  std::string normalized = normalize_root(root->get<std::string>());
  return is_usable_root(normalized) ? normalized : std::string();
}

}  // namespace

json settings_json(const AppSettings& settings) {
  json value = json::object();
  value["projects_root"] = settings.projects_root;
  return value;
}

std::string settings_file_text(std::string_view projects_root) {
  // to_json_text escapes the string, so quotes, backslashes and control characters survive the
  // round trip; "D:\Work" is written as "D:\\Work".
  return "{\n  \"projects_root\": " + to_json_text(json(std::string(projects_root))) + "\n}";
}

std::optional<std::string> parse_settings_text(std::string_view text) {
  int roots_seen = 0;
  // Counts "projects_root" keys at depth 1 only, so nested keys of that name are ignored. The
  // parsed object keeps one member for a repeated key, so this count is what lets a duplicate
  // refuse the text. Returning true keeps every value.
  auto count_roots = [&roots_seen](int depth, json::parse_event_t event, json& parsed) {
    if (depth == 1 && event == json::parse_event_t::key && parsed == "projects_root") ++roots_seen;
    return true;
  };
  // Trailing text, a trailing comma or invalid UTF-8 also give a discarded value here.
  json value = json::parse(text.begin(), text.end(), count_roots, false);
  if (value.is_discarded() || !value.is_object() || roots_seen != 1) return std::nullopt;
  auto root = value.find("projects_root");
  if (root == value.end() || !root->is_string()) return std::nullopt;
  return root->get<std::string>();
}

std::expected<fs::path, std::string> settings_file_path() {
  auto dir = app_data_dir();
  if (!dir) return std::unexpected(dir.error());
  return *dir / kSettingsFile;
}

std::optional<AppSettings> load_settings() {
  auto path = settings_file_path();
  // Every failure folds to nothing, so callers cannot tell a missing file from a malformed one.
  if (!path) return std::nullopt;
  auto text = read_whole(*path);
  if (!text) return std::nullopt;
  auto root = parse_settings_text(*text);
  if (!root) return std::nullopt;
  return AppSettings{*std::move(root)};
}

std::expected<void, std::string> save_settings(std::string_view projects_root) {
  auto path = settings_file_path();
  if (!path) return std::unexpected(path.error());
  auto written = replace_file_contents(*path, settings_file_text(projects_root));
  // Failure text gets a fixed prefix, which tests match with starts_with. The concurrency test
  // expects readers not to see a partial file while this replacement runs.
  if (!written) return std::unexpected("sozlама yozилмади: " + written.error());
  return {};
}

std::string resolve_projects_root() {
  // Without an application-data directory, nothing is resolved or saved.
  if (!settings_file_path()) return {};
  // A readable stored root, even an empty one or one that is not a directory, is returned without
  // checks or rewriting.
  if (auto settings = load_settings()) return settings->projects_root;
  std::string root;
  for (const auto& candidate : default_root_candidates(kNativePathStyle, root_home())) {
    if (accepts_root_candidate(fs::path(candidate))) {
      root = candidate;
      break;
    }
  }
  // The result is saved even when empty, and a failed save is ignored, so the caller still gets
  // the resolved root.
  if (root.empty()) root = snapshot_root();
  (void)save_settings(root);
  return root;
}

void repair_settings_after_version_change() {
  auto dir = app_data_dir();
  if (!dir) return;
  fs::path marker = *dir / kVersionMarker;
  // The marker is compared after trimming, so " 1.6.1\n" matches kVersion "1.6.1" and both files
  // stay as they are.
  if (auto text = read_whole(marker); text && trim_unicode_space(*text) == kVersion) return;
  // An unreadable settings file is left alone here for resolve_projects_root to replace. The
  // marker is still rewritten afterwards, even when the save below fails.
  if (auto settings = load_settings()) {
    std::string normalized = normalize_root(settings->projects_root);
    std::string repaired = is_usable_root(normalized) ? normalized : std::string();
    // The file is saved only when the text changes: a padded existing folder is trimmed, and
    // "/gone/folder" becomes "".
    if (repaired != settings->projects_root) (void)save_settings(repaired);
  }
  (void)replace_file_contents(marker, kVersion);
}

AppSettings get_settings() {
  // Each call reads the file anew and may resolve and save a root.
  return AppSettings{resolve_projects_root()};
}

std::expected<AppSettings, std::string> set_projects_root(std::string_view root) {
  // There is no existence check: "/does/not/exist" is stored as typed, after normalising only.
  std::string normalized = normalize_root(root);
  if (auto saved = save_settings(normalized); !saved) return std::unexpected(saved.error());
  return AppSettings{normalized};
}

}  // namespace zelvaro
