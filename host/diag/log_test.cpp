/*
 * Table-driven checks of the log line format, tail cutting, quoting and argument path forms, plus
 * file-level tests of the debug-log commands. The file-level tests run under
 * testing::ScopedAppData and point XDG_DATA_HOME at unusable or non-UTF-8 locations to reach the
 * error and display paths.
 */
#include "diag/log.h"

#include <gtest/gtest.h>

#include "platform/path_form.h"
#include "test_support.h"

namespace zelvaro {
namespace {

// The rows cover a clamped negative time, an empty message and a newline that is kept rather than
// escaped.
TEST(LogLine, Format) {
  struct Case {
    std::int64_t seconds;
    std::string message;
    std::string line;
  } cases[] = {
      {1734000000, "salom", "[1734000000] [host v1.6.1] salom\n"},
      {0, "", "[0] [host v1.6.1] \n"},
      {-5, "oldin", "[0] [host v1.6.1] oldin\n"},
      {7, "a\nb", "[7] [host v1.6.1] a\nb\n"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(format_log_line(cases[i].seconds, cases[i].message), cases[i].line) << "row " << i;
  }
}

// A text exactly at the limit stays whole, and one extra leading byte brings in the marker.
TEST(LogTail, CutsOnlyPastTheLimitAndOnACharacterBoundary) {
  const std::string marker = "…(qisqartirildi)…\n";
  std::string exact(kLogTailBytes, 'a');
  EXPECT_EQ(log_tail(exact), exact);

  std::string over = "b" + exact;
  EXPECT_EQ(log_tail(over), marker + exact);

  // "ў" is two bytes; the cut falls on its second byte, so it is left out whole.
  std::string across = "xў" + std::string(kLogTailBytes - 1, 'c');
  std::string tail = log_tail(across);
  EXPECT_EQ(tail, marker + std::string(kLogTailBytes - 1, 'c'));
}

TEST(QuotedLogForm, EscapesAndKeepsPrintableText) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {R"(D:\Projects)", R"("D:\\Projects")"},
      {"a\"b", R"("a\"b")"},
      {"t\tr\rn\n", R"("t\tr\rn\n")"},
      {std::string("z\0z", 3), R"("z\0z")"},
      {"\x01", R"("\u{1}")"},
      {"Loyihalar папкаси", "\"Loyihalar папкаси\""},
      {"", "\"\""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(quoted_log_form(cases[i].in), cases[i].out) << "row " << i;
  }
}

TEST(ArgumentPathForm, BothStyles) {
  struct Case {
    std::string in;
    PathStyle style;
    std::string out;
  } cases[] = {
      {R"(\\?\C:\Users\a\scan.mjs)", PathStyle::windows, R"(C:\Users\a\scan.mjs)"},
      {R"(\\?\UNC\server\share\x)", PathStyle::windows, R"(\\server\share\x)"},
      {R"(D:\Projects)", PathStyle::windows, R"(D:\Projects)"},
      {R"(\\server\share)", PathStyle::windows, R"(\\server\share)"},
      {"/home/a/Projects", PathStyle::posix, "/home/a/Projects"},
      {R"(\\?\odd)", PathStyle::posix, R"(\\?\odd)"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(argument_path_form(cases[i].in, cases[i].style), cases[i].out) << "row " << i;
  }
}

// Asking for the path must not create the file, and a missing log reads as empty. Both appended
// lines appear in order, with the inner newline kept.
TEST(DebugLog, AppendsReadsAndReportsPath) {
  testing::ScopedAppData app;
  auto path = debug_log_path_text();
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (app.app_dir() / "scan-debug.log").string());
  EXPECT_FALSE(std::filesystem::exists(app.app_dir() / "scan-debug.log"));
  EXPECT_EQ(read_debug_log().value(), "");

  append_log("birinchi");
  append_log("ikkinchi\ndavomi");
  std::string text = read_debug_log().value();
  auto first = text.find("] [host v1.6.1] birinchi\n");
  auto second = text.find("] [host v1.6.1] ikkinchi\ndavomi\n");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
}

// The stray 0xFF 0xFE bytes make the whole read fail, rather than being replaced.
TEST(DebugLog, InvalidUtf8IsAReadError) {
  testing::ScopedAppData app;
  testing::write_file(app.app_dir() / "scan-debug.log", "ok \xff\xfe");
  auto text = read_debug_log();
  ASSERT_FALSE(text);
  EXPECT_TRUE(text.error().starts_with("log o'qилмади: ")) << text.error();
}

// XDG_DATA_HOME names a regular file, so the app-data directory cannot be made. All three commands
// fail, with the error prefix coming from app_data_dir, and append_log must simply return.
TEST(DebugLog, UnusableAppDataDirectory) {
  testing::ScopedAppData app;
  testing::write_file(app.root() / "file", "x");
  ::setenv("XDG_DATA_HOME", (app.root() / "file").c_str(), 1);
  for (auto result : {debug_log_path_text(), read_debug_log()}) {
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().starts_with("app-data papkаси yaratilmadi: ")) << result.error();
  }
  EXPECT_FALSE(open_debug_log());
  append_log("yo'qoladi");  // silently lost
}

}  // namespace
}  // namespace zelvaro

namespace zelvaro {
namespace {

// The displayed path shows U+FFFD for the 0xFF byte, while writing and reading still go through
// the real byte path.
TEST(DebugLog, PathThatIsNotUtf8IsShownWithReplacements) {
  testing::ScopedAppData app;
  std::string odd = (app.root() / "dat\xff").string();
  ::setenv("XDG_DATA_HOME", odd.c_str(), 1);
  auto path = debug_log_path_text();
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (app.root() / "dat\xEF\xBF\xBD" / "com.orbanet.zelvaro" / "scan-debug.log").string());
  append_log("yozildi");
  EXPECT_NE(read_debug_log().value().find("yozildi"), std::string::npos);
}

}  // namespace
}  // namespace zelvaro
