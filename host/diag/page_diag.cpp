/*
 * Handles signals from the page and the page's error log, and watches whether the page ever
 * starts. report_page_alive sets the shared PageFlags, and run_page_watchdog reads them after one
 * wait, reloads once, and waits again. If no signal arrives after the second wait, it shows a
 * native message naming the debug log. The frontend error log is kept separate and cut back to its
 * tail when it grows past kFrontendLogLimit.
 */
#include "diag/page_diag.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "diag/log.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/app_dirs.h"
#include "shell/identity.h"

namespace zelvaro {

namespace fs = std::filesystem;

// exchange makes the init line appear once, however often the page reports it. "mounted" and
// "render-called" set page_alive and log every time. Any other stage is logged with its detail.
void report_page_alive(PageFlags& flags, std::string_view stage, std::string_view detail) {
  if (stage == "init") {
    if (!flags.init_seen.exchange(true)) {
      append_log("[webview-js] init — JS dvigateli ishladi (bundle'dan oldingi ushlagich ro'yxatdan o'tdi)");
    }
  } else if (stage == "mounted" || stage == "render-called") {
    flags.page_alive.store(true);
    append_log("[webview-js] " + std::string(stage) + " — frontend muvaffaqiyatli");
  } else {
    append_log("[webview-js] " + std::string(stage) + ": " + std::string(detail));
  }
}

// Over kFrontendLogLimit, only the last kFrontendLogKeep bytes are kept, cut on a character
// boundary by utf8_tail.
std::string trimmed_frontend_log(std::string_view text) {
  if (text.size() <= kFrontendLogLimit) return std::string(text);
  return std::string(utf8_tail(text, kFrontendLogKeep));
}

// An oversized file is first rewritten with its tail, and then "[v<version>] message" is appended.
// Stream failures are not checked, so once the directory exists the result is always success.
std::expected<void, std::string> log_frontend_error(std::string_view message) {
  auto dir = app_data_dir();
  if (!dir) return std::unexpected(dir.error());
  fs::path file = *dir / "frontend-error.log";
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (!ec && size > kFrontendLogLimit) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    if (in && (buffer << in.rdbuf())) {
      in.close();
      std::string kept = trimmed_frontend_log(buffer.str());
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << kept;
    }
  }
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << "[v" << kVersion << "] " << message << '\n';
  return {};
}

void log_page_load(bool finished, std::string_view url) {
  append_log(std::string("[webview] ") +
             (finished ? "sahifa yuklanishi tugadi" : "sahifa yuklanishi boshlandi") +
             " url=" + std::string(url));
}

// Blocks the calling thread for up to two waits: check the flags, reload once, check again, then
// show an error message naming the log file.
void run_page_watchdog(ShellServices& shell, const PageFlags& flags,
                       std::chrono::milliseconds wait) {
  std::this_thread::sleep_for(wait);
  if (flags.any_signal()) {
    append_log("[webview] watchdog: JS-signal keldi (frontend tirik)");
    return;
  }
  append_log(
      "[webview] watchdog: 10s ichida HECH QANDAY JS-signal kelmadi -> WebView sahifa "
      "yuklanmagan bo'lishi mumkin. 1-marta reload qilinmoqda.");
  shell.reload_main_window();
  std::this_thread::sleep_for(wait);
  if (flags.any_signal()) {
    append_log("[webview] watchdog: reload'dan keyin JS-signal keldi (tuzaldi)");
    return;
  }
  auto path = log_file_path();
  // "?" stands in for the path when the log location itself cannot be found.
  std::string shown = path ? display_path(*path) : "?";
  append_log("[webview] watchdog: reload'dan keyin ham JS-signal YO'Q -> foydalanuvchiga native xabar (log: " +
             shown + ")");
  shell.show_message(kDisplayName,
                     "Ilova yuklanmadi — diagnostika log fayli:\n" + shown +
                         "\n\nIltimos shu faylni yuboring.",
                     MessageKind::error);
}

// ZELVARO_TEST_WATCHDOG_MS overrides the wait in milliseconds, so "250" gives 250 ms. A value that
// stoul rejects falls back to the 10-second default.
std::chrono::milliseconds page_watchdog_wait() {
  if (auto value = env_var("ZELVARO_TEST_WATCHDOG_MS")) {
    try {
      return std::chrono::milliseconds(std::stoul(*value));
    } catch (...) {
    }
  }
  return std::chrono::seconds(10);
}

}  // namespace zelvaro
