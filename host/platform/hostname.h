#pragma once

#include <optional>
#include <string>

namespace zelvaro {

// The system's host name as the `hostname` program prints it (raw bytes, not trimmed), or
// nothing when it cannot be had. Any thread.
std::optional<std::string> system_host_name();

}  // namespace zelvaro
