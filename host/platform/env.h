#pragma once

#include <optional>
#include <string>

namespace zelvaro {

// The variable's value when it is set (possibly empty).
std::optional<std::string> env_var(const char* name);

// The user's home: USERPROFILE, else HOME; nothing when neither is set and non-empty.
std::optional<std::string> home_dir();

}  // namespace zelvaro
