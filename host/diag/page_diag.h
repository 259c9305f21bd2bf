#pragma once

#include <chrono>
#include <expected>
#include <string>
#include <string_view>

#include "bridge/context.h"

namespace zelvaro {

inline constexpr std::size_t kFrontendLogLimit = 262144;
inline constexpr std::size_t kFrontendLogKeep = 131072;

// Event-loop thread. Sets the page-alive flags and logs the page's progress.
void report_page_alive(PageFlags& flags, std::string_view stage, std::string_view detail);

// The content that stays when the front-end error log has grown past its limit: the last
// 131072 bytes cut on a character boundary, or the text unchanged when it is small enough.
std::string trimmed_frontend_log(std::string_view text);

// Appends "[v1.6.1] {message}\n" to "frontend-error.log", trimming it first when needed.
std::expected<void, std::string> log_frontend_error(std::string_view message);

// Logs the start or the finish of a page load in the main window.
void log_page_load(bool finished, std::string_view url);

// The page watchdog. Runs on a thread of its own: waits, reloads once, waits, and tells the
// user where the diagnostic log is when the page never gave a sign of life.
void run_page_watchdog(ShellServices& shell, const PageFlags& flags, std::chrono::milliseconds wait);

// 10 s, or what the test-only variable ZELVARO_TEST_WATCHDOG_MS says.
std::chrono::milliseconds page_watchdog_wait();

}  // namespace zelvaro
