/*
 * Tests for the page diagnostics: the page-alive flags and log lines, the front-end error log's
 * trim rule and file appends, and the three outcomes of the watchdog. A recording fake stands in
 * for the shell services, so the watchdog's reloads and message boxes can be counted. The watchdog
 * tests pass a 1 ms wait so that each run finishes at once.
 */
#include "diag/page_diag.h"

#include <gtest/gtest.h>

#include "diag/log.h"
#include "test_support.h"

namespace zelvaro {
namespace {

// Counts reload and message calls and keeps the last message text. on_reload runs inside the
// reload, so a test can make the page report a sign of life while the reload is in progress.
class RecordingShell final : public ShellServices {
 public:
  int reloads = 0;
  int messages = 0;
  std::string last_text;
  std::function<void()> on_reload;
  bool reload_main_window() override {
    ++reloads;
    if (on_reload) on_reload();
    return true;
  }
  void show_message(std::string_view, std::string_view text, MessageKind) override {
    ++messages;
    last_text = text;
  }
  std::optional<std::string> pick_folder(std::string_view) override { return std::nullopt; }
};

// Counts occurrences, overlapping ones included, because each search resumes one byte after the
// previous match.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

// A js-error report sets no flag, init sets only init_seen, and mounted sets page_alive. The init
// line is expected once despite two reports, while the mounted line appears each time.
TEST(PageAlive, FlagsAndLogLines) {
  testing::ScopedAppData app;
  PageFlags flags;
  report_page_alive(flags, "js-error", "TypeError: x");
  EXPECT_FALSE(flags.any_signal());
  report_page_alive(flags, "init", "");
  report_page_alive(flags, "init", "");
  EXPECT_TRUE(flags.init_seen);
  EXPECT_FALSE(flags.page_alive);
  report_page_alive(flags, "mounted", "");
  report_page_alive(flags, "mounted", "");
  EXPECT_TRUE(flags.page_alive);
  std::string log = read_debug_log().value();
  EXPECT_EQ(count(log, "[webview-js] init — JS dvigateli ishladi"), 1);
  EXPECT_EQ(count(log, "[webview-js] mounted — frontend muvaffaqiyatli"), 2);
  EXPECT_EQ(count(log, "[webview-js] js-error: TypeError: x\n"), 1);
}

// The limit is inclusive: 262144 bytes stay whole, and one byte more drops the text to its last
// 131072 bytes.
TEST(FrontendLog, TrimRule) {
  struct Case {
    std::size_t size;
    std::size_t kept;
  } cases[] = {{262144, 262144}, {262145, 131072}, {300000, 131072}, {10, 10}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(trimmed_frontend_log(std::string(cases[i].size, 'x')).size(), cases[i].kept) << "row " << i;
  }
  // A cut inside a multi-byte character starts after it.
  std::string text = "ў" + std::string(kFrontendLogLimit, 'y');
  // The input is 1 + 2 + 262144 = 262147 bytes, so the last 131072 bytes are all 'y'.
  std::string kept = trimmed_frontend_log("a" + text);
  EXPECT_EQ(kept, std::string(kFrontendLogKeep, 'y'));
}

// The trim happens before the append: the 300000-byte file keeps its last 131072 bytes, ending in
// "a\n", and the new entry follows them.
TEST(FrontendLog, AppendsAndTrimsTheFile) {
  testing::ScopedAppData app;
  auto file = app.app_dir() / "frontend-error.log";
  testing::write_file(file, std::string(300000 - 1, 'a') + "\n");
  ASSERT_TRUE(log_frontend_error("xato\nikkinchi qator"));
  std::string text = testing::read_file(file);
  EXPECT_EQ(text.size(), 131072u + std::string("[v1.6.1] xato\nikkinchi qator\n").size());
  EXPECT_TRUE(text.ends_with("a\n[v1.6.1] xato\nikkinchi qator\n"));

  // A file of exactly the limit is not trimmed, and "[v1.6.1] m\n" adds 11 bytes.
  testing::write_file(file, std::string(262144, 'b'));
  ASSERT_TRUE(log_frontend_error("m"));
  EXPECT_EQ(testing::read_file(file).size(), 262144u + 11u);
}

TEST(Watchdog, SatisfiedPageIsLeftAlone) {
  testing::ScopedAppData app;
  RecordingShell shell;
  PageFlags flags;
  flags.page_alive = true;
  run_page_watchdog(shell, flags, std::chrono::milliseconds(1));
  EXPECT_EQ(shell.reloads, 0);
  EXPECT_EQ(shell.messages, 0);
  EXPECT_EQ(count(read_debug_log().value(), "[webview] watchdog: JS-signal keldi (frontend tirik)"), 1);
}

// The init report made during the reload counts as a sign of life, so no message box follows the
// single reload.
TEST(Watchdog, ReloadThatHelps) {
  testing::ScopedAppData app;
  RecordingShell shell;
  PageFlags flags;
  shell.on_reload = [&] { report_page_alive(flags, "init", ""); };
  run_page_watchdog(shell, flags, std::chrono::milliseconds(1));
  EXPECT_EQ(shell.reloads, 1);
  EXPECT_EQ(shell.messages, 0);
  std::string log = read_debug_log().value();
  EXPECT_EQ(count(log, "1-marta reload qilinmoqda."), 1);
  EXPECT_EQ(count(log, "reload'dan keyin JS-signal keldi (tuzaldi)"), 1);
}

// With no signal at all, the watchdog reloads once and then shows one message naming
// scan-debug.log in the app folder.
TEST(Watchdog, SilentPageGetsTheMessageBox) {
  testing::ScopedAppData app;
  RecordingShell shell;
  PageFlags flags;
  run_page_watchdog(shell, flags, std::chrono::milliseconds(1));
  EXPECT_EQ(shell.reloads, 1);
  EXPECT_EQ(shell.messages, 1);
  std::string path = (app.app_dir() / "scan-debug.log").string();
  EXPECT_EQ(shell.last_text, "Ilova yuklanmadi — diagnostika log fayli:\n" + path + "\n\nIltimos shu faylni yuboring.");
  EXPECT_EQ(count(read_debug_log().value(), "foydalanuvchiga native xabar (log: " + path + ")"), 1);
}

}  // namespace
}  // namespace zelvaro
