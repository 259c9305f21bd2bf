/*
 * Reads environment variables with getenv, and finds the home folder by trying USERPROFILE and
 * then HOME, skipping a variable that is unset or empty.
 */
#include <cstdlib>

#include "platform/env.h"

namespace zelvaro {

std::optional<std::string> env_var(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> home_dir() {
  for (const char* name : {"USERPROFILE", "HOME"}) {
    auto value = env_var(name);
    if (value && !value->empty()) return value;
  }
  return std::nullopt;
}

}  // namespace zelvaro
