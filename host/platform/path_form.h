#pragma once

#include <string>
#include <string_view>

namespace zelvaro {

enum class PathStyle { windows, posix };

inline constexpr PathStyle kNativePathStyle = PathStyle::posix;

// A path as it is written into a command line or a command text. Windows style drops the
// extended-length prefix ("\\?\UNC\" becomes "\\", "\\?\" goes); posix paths stay as they are.
std::string argument_path_form(std::string_view path, PathStyle style = kNativePathStyle);

}  // namespace zelvaro
