/*
 * Locates, reads and deletes the cached projects document. read_projects prefers the cache file in
 * the application-data directory and falls back to the bundled snapshot. Both files go through
 * read_text, which requires UTF-8, and the text is then parsed as JSON, with error messages
 * shortened for display.
 */
#include "scan/projects_cache.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/text.h"
#include "shell/app_dirs.h"

namespace zelvaro {

namespace fs = std::filesystem;

namespace {

bool exists_at(const fs::path& path) {
  std::error_code ec;
  auto status = fs::status(path, ec);
  // Any status error reads as absent.
  return !ec && fs::exists(status);
}

// The whole file as UTF-8 text, or the system's description of why not.
std::expected<std::string, std::string> read_text(const fs::path& path) {
  std::error_code ec;
  // A directory is refused up front, so its error text names it as a directory.
  if (fs::is_directory(path, ec)) return std::unexpected(std::string(std::strerror(EISDIR)));
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(std::string(std::strerror(errno)));
  std::ostringstream text;
  // The peek lets an empty file through, because inserting an empty rdbuf sets failbit and would
  // otherwise be reported as a read error.
  if (in.peek() != std::ifstream::traits_type::eof() && !(text << in.rdbuf())) {
    // errno may be 0 here, in which case EIO's text is used.
    return std::unexpected(std::string(std::strerror(errno ? errno : EIO)));
  }
  if (in.bad()) return std::unexpected(std::string(std::strerror(EIO)));
  std::string bytes = std::move(text).str();
  if (!is_valid_utf8(bytes)) return std::unexpected(std::string("fayl UTF-8 matn emas"));
  return bytes;
}

}  // namespace

std::expected<fs::path, std::string> projects_cache_path() {
  auto dir = app_data_dir();
  if (!dir) return std::unexpected(dir.error());
  return *dir / "projects.json";
}

std::optional<fs::path> locate_snapshot() {
  auto snapshot = resource_path("snapshot/projects.json");
  if (!snapshot.present) return std::nullopt;
  return snapshot.path;
}

std::expected<json, std::string> read_projects() {
  auto cache = projects_cache_path();
  if (!cache) return std::unexpected(cache.error());
  std::string text;
  // The cache wins over the snapshot whenever it exists, even if reading it then fails.
  if (exists_at(*cache)) {
    auto read = read_text(*cache);
    if (!read) return std::unexpected("projects.json o'qилмади: " + read.error());
    text = std::move(*read);
  } else if (auto snapshot = locate_snapshot()) {
    auto read = read_text(*snapshot);
    if (!read) return std::unexpected("snapshot o'qилмади: " + read.error());
    text = std::move(*read);
  } else {
    return std::unexpected(std::string("Hali skan qилинмаган — 'Yangilash' tugмасини bosing."));
  }
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.N] " tag; the rest names line and column.
    std::string_view message = e.what();
    if (auto tag_end = message.find("] "); message.starts_with("[") && tag_end != message.npos) {
      message.remove_prefix(tag_end + 2);
    }
    return std::unexpected("projects.json JSON xatoси: " + std::string(message));
  }
}

std::expected<bool, std::string> scan_cache_exists() {
  auto cache = projects_cache_path();
  if (!cache) return std::unexpected(cache.error());
  return exists_at(*cache);
}

std::expected<void, std::string> clear_cache() {
  auto cache = projects_cache_path();
  if (!cache) return std::unexpected(cache.error());
  if (!exists_at(*cache)) return {};
  std::error_code ec;
  // If remove returns false with no error, the file vanished after the check, and that also counts
  // as success.
  if (!fs::remove(*cache, ec) && ec) return std::unexpected("kesh o'chирилмади: " + ec.message());
  return {};
}

}  // namespace zelvaro
