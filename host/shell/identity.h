/*
 * Identity constants the shell uses for window titles, icon and program names and the
 * single-instance claim.
 */
#pragma once

namespace zelvaro {

inline constexpr const char* kDisplayName = "Zelvaro";
inline constexpr const char* kVersion = "1.6.1";
inline constexpr const char* kAppId = "com.orbanet.zelvaro";
inline constexpr const char* kMainWindowLabel = "main";

}  // namespace zelvaro
