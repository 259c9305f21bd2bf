#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace zelvaro {

// The application-data directory, created with its parents on every call. Fails with
// "app-data papkаси aniqlanmadi: …" or "app-data papkаси yaratilmadi: …". Any thread.
std::expected<std::filesystem::path, std::string> app_data_dir();

// The folder of the executable, where the resource files ship. Any thread.
std::filesystem::path resource_dir();

struct Resource {
  std::filesystem::path path;
  bool present = false;  // its metadata could be read
};

Resource resource_path(std::string_view relative);

}  // namespace zelvaro
