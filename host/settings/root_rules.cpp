/*
 * Decides what counts as the projects root. normalize_root tidies typed text for a path style, and
 * root_home takes the home folder from the environment. default_root_candidates and
 * accepts_root_candidate supply a first root when none is stored. The one-argument overload binds
 * the native style and home. Filesystem calls use error codes, so failures give false or skip
 * entries instead of throwing.
 */
#include "settings/root_rules.h"

#include <system_error>

#include "platform/env.h"
#include "platform/text.h"

namespace zelvaro {

namespace fs = std::filesystem;

std::string normalize_root(std::string_view text, PathStyle style, std::string_view home) {
  // Trimming comes first, so "D: " still becomes "D:\".
  std::string root(trim_unicode_space(text));
  if (style == PathStyle::windows) {
    for (char& c : root) {
      if (c == '/') c = '\\';
    }
    auto ascii_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // Only a two-character letter and colon is completed: "e:" gives "e:\", while "1:" stays.
    // "e:/" already became "e:\" through the slash rewrite.
    if (root.size() == 2 && ascii_letter(root[0]) && root[1] == ':') root += '\\';
    return root;
  }
  // Without a home, "~" and "~/x" stay literal.
  if (home.empty()) return root;
  if (root == "~") return std::string(home);
  // "~other/..." is not expanded. Trailing slashes are cut from home, so "/home/me/" gives
  // "/home/me/Projects", and a home of "/" becomes empty, so "~/Projects" gives "/Projects".
  if (root.starts_with("~/")) {
    std::string_view base = home;
    while (base.size() > 1 && base.back() == '/') base.remove_suffix(1);
    if (base == "/") base = {};
    return std::string(base) + root.substr(1);
  }
  return root;
}

std::string root_home() {
  // USERPROFILE is tried first on every platform. An unset, empty or non-UTF-8 value falls through
  // to HOME.
  for (const char* name : {"USERPROFILE", "HOME"}) {
    auto value = env_var(name);
    if (value && !value->empty() && is_valid_utf8(*value)) return *value;
  }
  return {};
}

namespace {

bool has_repository_marker(const fs::path& dir) {
  std::error_code ec;
  // symlink_status does not follow a link, so a ".git" file, directory or link, even a dangling
  // one, counts. A failed look-up counts as absent.
  return fs::exists(fs::symlink_status(dir / ".git", ec));
}

}  // namespace

std::string normalize_root(std::string_view text) {
  return normalize_root(text, kNativePathStyle, root_home());
}

bool is_usable_root(std::string_view text) {
  std::string root = normalize_root(text);
  if (root.empty()) return false;
  std::error_code ec;
  // Links are followed, and any error gives false.
  return fs::is_directory(fs::path(root), ec);
}

std::vector<std::string> default_root_candidates(PathStyle style, std::string_view home) {
  std::string h(home);
  if (style == PathStyle::windows) {
    // The order is the priority, since resolve_projects_root takes the first candidate that is
    // accepted.
    std::vector<std::string> list = {
        R"(D:\Workspace\Developing\Projects)", R"(C:\Workspace\Developing\Projects)",
        R"(D:\Workspace\Development\Projects)", R"(C:\Workspace\Development\Projects)"};
    if (!h.empty()) {
      list.push_back(h + R"(\Projects)");
      list.push_back(h + R"(\Desktop\Projects)");
    }
    list.push_back(R"(D:\Projects)");
    list.push_back(R"(C:\Projects)");
    return list;
  }
  // A posix style with no home has no candidates at all.
  if (h.empty()) return {};
  return {h + "/Workspace/Developing/Projects",
          h + "/Workspace/Development/Projects",
          h + "/Projects",
          h + "/Desktop/Projects",
          h + "/projects",
          h + "/code",
          h + "/src",
          h + "/dev"};
}

bool accepts_root_candidate(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  if (has_repository_marker(dir)) return true;
  fs::directory_iterator it(dir, ec);
  if (ec) return false;
  // An error while listing ends the scan with false unless a marked child was already found.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string name = lossy_utf8(it->path().filename().native());
    // Hidden entries and node_modules are skipped. Only direct children are examined, so
    // "a/b/.git" does not qualify.
    if (!name.empty() && (name.front() == '.' || name == "node_modules")) continue;
    std::error_code entry_ec;
    // The entry's directory test follows links, and an error on one entry only skips that entry.
    if (!it->is_directory(entry_ec) || entry_ec) continue;
    if (has_repository_marker(it->path())) return true;
  }
  return false;
}

}  // namespace zelvaro
