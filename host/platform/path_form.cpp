/*
 * Example: "\\?\UNC\srv\share" becomes "\\srv\share" and "\\?\C:\x" becomes "C:\x"; other paths
 * pass through unchanged.
 */
#include "platform/path_form.h"

namespace zelvaro {

std::string argument_path_form(std::string_view path, PathStyle style) {
  if (style == PathStyle::windows) {
    if (path.starts_with(R"(\\?\UNC\)")) return R"(\\)" + std::string(path.substr(8));
    if (path.starts_with(R"(\\?\)")) return std::string(path.substr(4));
  }
  return std::string(path);
}

}  // namespace zelvaro
