/*
 * Tests the settings store against a private application-data folder. The exact file bytes and
 * strict parse rules are checked on plain text. get_settings, set_projects_root and the version
 * repair are checked through the fixture, whose home is the one root_home sees, as the candidate
 * tests rely on.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "test_support.h"

namespace zelvaro {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::ScopedAppData;
using testing::ScopedEnv;
using testing::write_file;

TEST(SettingsFileText, ExactBytes) {
  struct Case {
    std::string root, bytes;
  } cases[] = {
      {"", "{\n  \"projects_root\": \"\"\n}"},
      {R"(D:\Work)", "{\n  \"projects_root\": \"D:\\\\Work\"\n}"},
      {"/home/me/Projects", "{\n  \"projects_root\": \"/home/me/Projects\"\n}"},
      {"a\"b\tc\x01", "{\n  \"projects_root\": \"a\\\"b\\tc\\u0001\"\n}"},
      {"Loyihalar папка", "{\n  \"projects_root\": \"Loyihalar папка\"\n}"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(settings_file_text(cases[i].root), cases[i].bytes) << "row " << i;
    EXPECT_EQ(parse_settings_text(cases[i].bytes), cases[i].root) << "row " << i;
  }
}

// Surrounding blanks and other members are allowed. Refused rows cover duplicates (even equal
// ones), a key only at a nested level, and non-string values. Also refused: non-object documents,
// trailing text or commas, empty input, and bytes that are not UTF-8.
TEST(ParseSettingsText, StrictRules) {
  struct Case {
    std::string text;
    std::optional<std::string> root;
  } cases[] = {
      {R"({"projects_root":"/p"})", "/p"},
      {R"({"other":1,"projects_root":"/p","more":[null]})", "/p"},
      {" \n{\"projects_root\":\"/p\"}\n\t ", "/p"},
      {R"({"projects_root":{"projects_root":"x"},"x":1})", std::nullopt},
      {R"({"nested":{"projects_root":"x"},"projects_root":"/p"})",
       "/p"},  // only the top level counts
      {R"({"projects_root":"/p","projects_root":"/q"})", std::nullopt},
      {R"({"projects_root":"/p","projects_root":"/p"})", std::nullopt},
      {R"({"projects_root":null})", std::nullopt},
      {R"({"projects_root":5})", std::nullopt},
      {R"({"projects_root":["/p"]})", std::nullopt},
      {R"({"projectsRoot":"/p"})", std::nullopt},
      {R"({})", std::nullopt},
      {R"(["/p"])", std::nullopt},
      {R"("/p")", std::nullopt},
      {"null", std::nullopt},
      {R"({"projects_root":"/p"} x)", std::nullopt},
      {R"({"projects_root":"/p"}{})", std::nullopt},
      {R"({"projects_root":"/p",})", std::nullopt},
      {"", std::nullopt},
      {std::string("\0\x01\x02\xff", 4), std::nullopt},
      {"{\"projects_root\":\"\xff\xfe\"}", std::nullopt},  // not UTF-8
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(parse_settings_text(cases[i].text), cases[i].root) << "row " << i;
  }
}

// A private home with no candidate folders, USERPROFILE out of the way.
struct SettingsFixture : ::testing::Test {
  ScopedAppData data;
  // With USERPROFILE removed, root_home reads HOME, so the candidates come from the fixture's
  // home.
  ScopedEnv no_profile{"USERPROFILE", nullptr};
  fs::path settings() const { return data.app_dir() / "settings.json"; }
  fs::path home() const { return data.root() / "home"; }
};

// The stored text " D:/nowhere " comes back raw, not normalised. The unchanged bytes and
// modification time show that get_settings did not rewrite the file.
TEST_F(SettingsFixture, ReadableFileIsAnsweredAsStoredAndNotRewritten) {
  std::string text = "{\"zzz\": true, \"projects_root\": \" D:/nowhere \"}";
  write_file(settings(), text);
  auto before = fs::last_write_time(settings());
  EXPECT_EQ(get_settings().projects_root, " D:/nowhere ");
  EXPECT_EQ(read_file(settings()), text);
  EXPECT_EQ(fs::last_write_time(settings()), before);
}

// Each bad file leads to candidate resolution: a null root, broken JSON, a duplicate key, empty
// text or binary. home/Projects is accepted through its child web/.git, and the file is rewritten
// in the exact format.
TEST_F(SettingsFixture, UnreadableFileIsReplacedByTheResolvedRoot) {
  fs::create_directories(home() / "Projects" / "web" / ".git");
  std::string expected = (home() / "Projects").string();
  for (std::string bad : {std::string(R"({"projects_root": null})"), std::string("{broken"),
                          std::string(R"({"projects_root":"a","projects_root":"b"})"),
                          std::string(), std::string("\xff\xd8\xff\xe0 binary\0", 13)}) {
    write_file(settings(), bad);
    EXPECT_EQ(get_settings().projects_root, expected) << bad;
    EXPECT_EQ(read_file(settings()), settings_file_text(expected)) << bad;
  }
}

// 8 << 20 is 8,388,608 bytes of blanks on each side, which is still valid JSON white space around
// the object.
TEST_F(SettingsFixture, HugeFiles) {
  // Padding around a valid object does not make it unreadable...
  std::string padded =
      std::string(8 << 20, ' ') + R"({"projects_root":"/p"})" + std::string(8 << 20, '\n');
  write_file(settings(), padded);
  EXPECT_EQ(get_settings().projects_root, "/p");
  // ...and megabytes of binary are replaced like any other unreadable file.
  std::string binary(8 << 20, '\0');
  // Every seventh byte becomes (i * 31) cut to a char, for example 217 at i = 7, and the rest stay
  // zero. Nothing in the home qualifies, so the saved root is empty.
  for (std::size_t i = 0; i < binary.size(); i += 7) binary[i] = static_cast<char>(i * 31);
  write_file(settings(), binary);
  EXPECT_EQ(get_settings().projects_root, "");
  EXPECT_EQ(read_file(settings()), settings_file_text(""));
}

// The first candidate exists but holds a repository only under node_modules, so it is refused.
// home/Projects is then accepted through the .git file in app, before home/code is reached.
TEST_F(SettingsFixture, CandidateOrderAndAcceptance) {
  // Only node_modules holds a repository here: refused.
  fs::create_directories(home() / "Workspace" / "Developing" / "Projects" / "node_modules" /
                         ".git");
  // An "app" folder with a .git file (a worktree) is enough.
  fs::create_directories(home() / "Projects" / "app");
  write_file(home() / "Projects" / "app" / ".git", "gitdir: /elsewhere\n");
  fs::create_directories(home() / "code" / ".git");  // later in the order
  EXPECT_EQ(get_settings().projects_root, (home() / "Projects").string());
}

// The first call finds nothing and saves an empty root. Because that file is readable, the second
// call returns it without trying candidates, even though one would now be accepted.
TEST_F(SettingsFixture, EmptyRootIsSavedOnceAndCandidatesAreNotLookedAtAgain) {
  EXPECT_EQ(get_settings().projects_root, "");
  EXPECT_EQ(read_file(settings()), settings_file_text(""));
  fs::create_directories(home() / "Projects" / ".git");  // would be accepted now
  EXPECT_EQ(get_settings().projects_root, "");
}

TEST_F(SettingsFixture, SetProjectsRootStoresTheNormalisedText) {
  // HOME points at the fixture's home so that "~/Projects" expands there. The rows also show that
  // a missing folder is stored and control characters are kept.
  ScopedEnv home_env("HOME", home().c_str());
  struct Case {
    std::string in, stored;
  } cases[] = {
      {"  /srv/Work/Projects  ", "/srv/Work/Projects"},
      {"~/Projects", (home() / "Projects").string()},
      {"/does/not/exist", "/does/not/exist"},
      {"", ""},
      {"a\x01z", "a\x01z"},  // control characters are escaped in the file, not dropped
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto stored = set_projects_root(cases[i].in);
    // ASSERT prints the error text and stops the test before stored is dereferenced.
    ASSERT_TRUE(stored) << "row " << i << ": " << stored.error();
    EXPECT_EQ(stored->projects_root, cases[i].stored) << "row " << i;
    EXPECT_EQ(read_file(settings()), settings_file_text(cases[i].stored)) << "row " << i;
    EXPECT_EQ(get_settings().projects_root, cases[i].stored) << "row " << i;
  }
}

// A folder sits where settings.json belongs, so the replacement fails. set_projects_root reports
// the prefixed error, and get_settings still answers empty. The folder's content stays, and the
// application-data folder holds only that one entry.
TEST_F(SettingsFixture, WriteFailureIsReportedBySetAndIgnoredByResolution) {
  // A folder in the file's place cannot be replaced by a file, whoever runs the test.
  write_file(settings() / "keep", "x");
  auto stored = set_projects_root("/new");
  ASSERT_FALSE(stored);
  EXPECT_TRUE(stored.error().starts_with("sozlама yozилмади: ")) << stored.error();
  EXPECT_EQ(get_settings().projects_root, "");
  EXPECT_EQ(read_file(settings() / "keep"), "x");
  std::size_t entries = 0;
  // A directory entry's path is never empty, so this counts every entry.
  for (auto& entry : fs::directory_iterator(data.app_dir())) entries += !entry.path().empty();
  EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

TEST_F(SettingsFixture, AppDataFailureGivesAnEmptyRootAndTheDirectoryError) {
  // XDG_DATA_HOME points at a plain file, so the application-data directory cannot be made.
  // get_settings answers empty, set_projects_root returns that directory's error, and the repair
  // returns early.
  write_file(data.root() / "blocker", "x");
  ScopedEnv xdg("XDG_DATA_HOME", (data.root() / "blocker").c_str());
  EXPECT_EQ(get_settings().projects_root, "");
  auto stored = set_projects_root("/p");
  ASSERT_FALSE(stored);
  EXPECT_TRUE(stored.error().starts_with("app-data papkаси yaratilmadi: ")) << stored.error();
  repair_settings_after_version_change();  // nothing to do, nothing to crash
}

// Each row resets the marker and the settings before running the repair. No marker or an older
// marker means a version change, so a vanished folder is emptied and a padded path is trimmed. A
// matching marker, even with blanks around it, leaves both files alone.
TEST_F(SettingsFixture, VersionChangeRepair) {
  fs::path marker = data.app_dir() / "app-version.txt";
  fs::path projects = home() / "Projects";
  fs::create_directories(projects);
  struct Case {
    std::optional<std::string> marker;  // nothing: no marker file
    std::string stored, after, marker_after;
  } cases[] = {
      {std::nullopt, "/gone/folder", "", "1.6.1"},  // first start of this version
      {"1.6.0", "  " + projects.string() + " ", projects.string(), "1.6.1"},
      {"1.6.0", projects.string(), projects.string(), "1.6.1"},
      {"1.6.1", "/gone/folder", "/gone/folder", "1.6.1"},  // same version: left alone
      {" 1.6.1\n", "/gone/folder", "/gone/folder", " 1.6.1\n"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Removing a marker that is not there is not an error, so every row starts from a known state.
    fs::remove(marker);
    if (cases[i].marker) write_file(marker, *cases[i].marker);
    write_file(settings(), settings_file_text(cases[i].stored));
    repair_settings_after_version_change();
    EXPECT_EQ(read_file(settings()), settings_file_text(cases[i].after)) << "row " << i;
    EXPECT_EQ(read_file(marker), cases[i].marker_after) << "row " << i;
  }
  // Unreadable settings are left for root resolution to replace; the marker is written.
  fs::remove(marker);
  // Broken settings survive the repair untouched, but the marker is still written.
  write_file(settings(), "{broken");
  repair_settings_after_version_change();
  EXPECT_EQ(read_file(settings()), "{broken");
  EXPECT_EQ(read_file(marker), "1.6.1");
}

// A reader thread loads in a loop while the main thread alternates 60 times between "/short" and a
// 200,001-character root. Any load that fails counts as bad, meaning a partial or missing file was
// seen.
TEST_F(SettingsFixture, ConcurrentReadersNeverSeeAHalfWrittenFile) {
  ASSERT_TRUE(set_projects_root("/start"));
  std::string long_root = "/" + std::string(200000, 'x');
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::thread reader([&] {
    while (!done) {
      if (!load_settings()) ++bad;
    }
  });
  for (int i = 0; i < 60; ++i) {
    // Odd i writes the long root and even i the short one, so each write changes the file's size.
    ASSERT_TRUE(set_projects_root(i % 2 ? long_root : "/short"));
  }
  done = true;
  reader.join();
  EXPECT_EQ(bad.load(), 0);
  // No temporary file is left behind.
  std::size_t files = 0;
  // Only regular files are counted, so the single expected file is settings.json itself.
  for (auto& entry : fs::directory_iterator(data.app_dir())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace zelvaro
