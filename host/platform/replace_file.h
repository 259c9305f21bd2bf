#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace zelvaro {

// Replaces the file's whole content so that no reader ever sees half of it: the text goes
// to a temporary file in the same folder, is flushed to disk and renamed over the file. An
// existing file keeps its permission bits; a symbolic link is followed and its target is
// replaced, so the link stays. Fails with the system's description. Any thread.
std::expected<void, std::string> replace_file_contents(const std::filesystem::path& path, std::string_view text);

}  // namespace zelvaro
