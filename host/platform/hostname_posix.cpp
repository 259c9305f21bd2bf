/*
 * Calls gethostname with one byte less than its zeroed buffer, so a terminator always remains for
 * strnlen.
 */
#include <limits.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "platform/hostname.h"

namespace zelvaro {

std::optional<std::string> system_host_name() {
  std::array<char, HOST_NAME_MAX + 2> buffer{};
  if (::gethostname(buffer.data(), buffer.size() - 1) != 0) return std::nullopt;
  return std::string(buffer.data(), ::strnlen(buffer.data(), buffer.size()));
}

}  // namespace zelvaro
