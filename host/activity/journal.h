#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/json.h"

namespace zelvaro::activity {

// Files bigger than this are not journals the hook could have written; they are skipped
// rather than read whole into memory.
inline constexpr std::uintmax_t kMaxJournalBytes = 256ULL * 1024 * 1024;

// Base name of a project's journal file, or nothing for a blank name (no project filter).
// Expects valid UTF-8.
std::optional<std::string> project_file_name(std::string_view project);

// "activity" in the application-data directory.
std::optional<std::filesystem::path> local_activity_dir();

// "_activity" in the projects root, when the root is usable and that directory exists.
std::optional<std::filesystem::path> shared_activity_dir();

struct JournalSource {
  std::filesystem::path dir;
  std::string label;  // the `machine` of every entry read from `dir`
};

// The directories to read, in reading order: the local activity directory labelled with
// `machine`, then every machine directory of the shared one except `machine`'s own.
std::vector<JournalSource> journal_sources(const std::string& machine);

// Gathers, de-duplicates, sorts newest first and limits the entries of `sources`;
// `file_base` selects one project's file. The result is a JSON array of records with all
// seven keys.
json read_journals(const std::vector<JournalSource>& sources,
                   const std::optional<std::string>& file_base,
                   std::optional<std::uint64_t> limit);

// The `list_activity` command's body. Never fails.
json list_activity(const std::optional<std::string>& project, std::optional<std::uint64_t> limit);

}  // namespace zelvaro::activity
