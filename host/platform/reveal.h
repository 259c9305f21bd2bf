#pragma once

#include <filesystem>

namespace zelvaro {

// Shows the file selected in the desktop's file manager. Not waited for; failures ignored.
void reveal_in_file_manager(const std::filesystem::path& file);

}  // namespace zelvaro
