/*
 * Finds the per-user data directory under the platform root and the folder of the executable, and
 * reports whether a resource file beside the executable exists. app_data_dir creates its directory
 * on every call.
 */
#include "shell/app_dirs.h"

#include <system_error>

#include "platform/paths.h"
#include "shell/identity.h"

namespace zelvaro {

namespace fs = std::filesystem;

std::expected<fs::path, std::string> app_data_dir() {
  auto base = user_data_root();
  if (!base) return std::unexpected("app-data papkаси aniqlanmadi: " + base.error());
  fs::path dir = *base / kAppId;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    // If no error code was set but the path is still not a directory, a not_a_directory code
    // supplies the text for the message.
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    return std::unexpected("app-data papkаси yaratilmadi: " + ec.message());
  }
  return dir;
}

fs::path resource_dir() { return executable_dir(); }

Resource resource_path(std::string_view relative) {
  Resource r{resource_dir() / fs::path(relative), false};
  std::error_code ec;
  auto status = fs::status(r.path, ec);
  // A status error leaves present false instead of failing.
  r.present = !ec && fs::exists(status);
  return r;
}

}  // namespace zelvaro
