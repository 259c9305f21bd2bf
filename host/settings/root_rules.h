#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path_form.h"

namespace zelvaro {

// The projects root as the user means it. Windows style: trim Unicode white space, turn "/"
// into "\", complete a bare drive ("d:") with "\". Posix style: trim, and a leading "~" alone
// or "~/" stands for `home` (left as it is when `home` is empty). Nothing else changes.
std::string normalize_root(std::string_view text, PathStyle style, std::string_view home);

// USERPROFILE, else HOME, when set to valid Unicode text; else empty. Any thread.
std::string root_home();

// The same in the native style with this user's home. Any thread.
std::string normalize_root(std::string_view text);

// Normalised, not empty, and an existing directory (links followed). Any thread.
bool is_usable_root(std::string_view text);

// The folders tried, in order, when no root is stored. `home` may be empty.
std::vector<std::string> default_root_candidates(PathStyle style, std::string_view home);

// A candidate is taken when it is a directory holding a ".git" entry of any kind, or holding
// a sub-directory with one whose name is empty or neither starts with "." nor is
// "node_modules". Any thread.
bool accepts_root_candidate(const std::filesystem::path& dir);

}  // namespace zelvaro
