#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace zelvaro {

inline constexpr std::size_t kLogTailBytes = 61440;
inline constexpr const char* kHostTag = "host";

// "[{seconds}] [host v1.6.1] {message}\n"
std::string format_log_line(std::int64_t seconds_since_epoch, std::string_view message);

// Appends one line to the diagnostic log. Any thread; never fails, never reports: every
// problem silently loses the line.
void append_log(std::string_view message);

// "scan-debug.log" in the application-data directory (not created here).
std::expected<std::filesystem::path, std::string> log_file_path();

// What the page sees of a log text: the whole text, or the marker line and its last
// 61440 bytes cut on a character boundary.
std::string log_tail(std::string_view text);

// The debug-log commands' bodies.
std::expected<std::string, std::string> debug_log_path_text();
std::expected<std::string, std::string> read_debug_log();
std::expected<void, std::string> open_debug_log();

// Text between double quotes with backslash escapes, for log lines.
std::string quoted_log_form(std::string_view text);

}  // namespace zelvaro
