#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace zelvaro {

// The per-user folder for application data (roaming on Windows, XDG data home on Linux),
// or the system's description of why it cannot be determined.
std::expected<std::filesystem::path, std::string> user_data_root();

// The folder that holds the running executable.
std::filesystem::path executable_dir();

// A path as text for people: invalid UTF-8 is replaced.
std::string display_path(const std::filesystem::path& path);

}  // namespace zelvaro
