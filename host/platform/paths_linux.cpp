/*
 * Finds the user data root from XDG_DATA_HOME or from HOME/.local/share, finds the executable's
 * folder through /proc/self/exe, and gives paths a lossy UTF-8 form for display.
 */
#include <unistd.h>

#include <array>

#include "platform/env.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zelvaro {

namespace fs = std::filesystem;

std::expected<fs::path, std::string> user_data_root() {
  // XDG_DATA_HOME counts only when it is absolute; an empty or relative value falls back to HOME.
  if (auto xdg = env_var("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
    return fs::path(*xdg);
  }
  auto home = env_var("HOME");
  if (!home || home->empty()) return std::unexpected(std::string("HOME o'zgaruvchisi o'rnatilmagan"));
  return fs::path(*home) / ".local" / "share";
}

fs::path executable_dir() {
  std::array<char, 4096> buffer{};
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  // When readlink fails, the current directory is returned instead.
  if (n <= 0) return fs::current_path();
  return fs::path(std::string(buffer.data(), static_cast<std::size_t>(n))).parent_path();
}

std::string display_path(const fs::path& path) { return lossy_utf8(path.native()); }

}  // namespace zelvaro
