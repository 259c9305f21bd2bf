#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace zelvaro {

// Replaces the file's whole content: writes a temporary file in the same folder, flushes it
// to disk and renames it over `path`, so that a reader never sees half a file. Any thread.
// Fails with the system's description; the old content then stays.
std::expected<void, std::string> replace_file_contents(const std::filesystem::path& path,
                                                       std::string_view bytes);

}  // namespace zelvaro
