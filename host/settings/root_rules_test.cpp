/*
 * Exercises root_rules in four ways: normalize_root tables for both path styles, exact candidate
 * lists, and folder trees built in a temporary directory for accepts_root_candidate. The last test
 * points HOME at a temporary folder for is_usable_root.
 */
#include "settings/root_rules.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace zelvaro {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_file;

// In Windows style the home argument plays no part, as the "~/x" row shows. The rows cover slash
// rewriting, drive completion, Unicode trimming and relative paths.
TEST(NormalizeRoot, WindowsStyle) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"  D:/Work/Projects  ", R"(D:\Work\Projects)"},
      {"e:", R"(e:\)"},
      {"e:/", R"(e:\)"},
      {"", ""},
      {" \t\n ", ""},
      {"\u00A0\u3000D:\\Work\u2003", R"(D:\Work)"},  // Unicode white space at both ends
      {R"(d:\Work\)", R"(d:\Work\)"},                // trailing separator and case kept
      {"projects/web", R"(projects\web)"},           // relative stays relative
      {"1:", "1:"},                                  // only a letter is a drive
      {"ab", "ab"},
      {"~/x", R"(~\x)"},  // no home rule on Windows
      {"//server/share", R"(\\server\share)"},
      {"D: ", R"(D:\)"},  // trimmed first, then completed
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(normalize_root(cases[i].in, PathStyle::windows, R"(C:\Users\me)"), cases[i].out)
        << "row " << i;
  }
}

// Each row carries its own home. Expansion happens only for "~" and "~/". A trailing slash on home
// is cut and "/" becomes empty. An empty home leaves "~" alone, and U+2028 is trimmed away.
TEST(NormalizeRoot, PosixStyle) {
  struct Case {
    std::string in, home, out;
  } cases[] = {
      {"  /srv/projects  ", "/home/me", "/srv/projects"},
      {"~", "/home/me", "/home/me"},
      {"~/", "/home/me", "/home/me/"},
      {" ~/Projects ", "/home/me", "/home/me/Projects"},
      {"~/Projects", "/home/me/", "/home/me/Projects"},
      {"~/Projects", "/", "/Projects"},
      {"~other/Projects", "/home/me", "~other/Projects"},  // only the user's own home
      {"/a/~/b", "/home/me", "/a/~/b"},
      {"~", "", "~"},                    // no home: left alone
      {"e:", "/home/me", "e:"},          // no drive rule on posix
      {"a/b\\c", "/home/me", "a/b\\c"},  // no slash rewriting
      {"", "/home/me", ""},
      {"\u2028", "/home/me", ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(normalize_root(cases[i].in, PathStyle::posix, cases[i].home), cases[i].out)
        << "row " << i;
  }
}

// Exact lists pin the order. With an empty home the two home-based Windows entries drop out, and
// the posix style gives none.
TEST(DefaultRootCandidates, BothStyles) {
  EXPECT_EQ(default_root_candidates(PathStyle::windows, R"(C:\Users\me)"),
            (std::vector<std::string>{
                R"(D:\Workspace\Developing\Projects)", R"(C:\Workspace\Developing\Projects)",
                R"(D:\Workspace\Development\Projects)", R"(C:\Workspace\Development\Projects)",
                R"(C:\Users\me\Projects)", R"(C:\Users\me\Desktop\Projects)", R"(D:\Projects)",
                R"(C:\Projects)"}));
  EXPECT_EQ(default_root_candidates(PathStyle::windows, ""),
            (std::vector<std::string>{
                R"(D:\Workspace\Developing\Projects)", R"(C:\Workspace\Developing\Projects)",
                R"(D:\Workspace\Development\Projects)", R"(C:\Workspace\Development\Projects)",
                R"(D:\Projects)", R"(C:\Projects)"}));
  EXPECT_EQ(default_root_candidates(PathStyle::posix, "/home/me"),
            (std::vector<std::string>{
                "/home/me/Workspace/Developing/Projects", "/home/me/Workspace/Development/Projects",
                "/home/me/Projects", "/home/me/Desktop/Projects", "/home/me/projects",
                "/home/me/code", "/home/me/src", "/home/me/dev"}));
  EXPECT_TRUE(default_root_candidates(PathStyle::posix, "").empty());
}

TEST(AcceptsRootCandidate, RepositoryMarkerInTheFolderOrAQualifyingChild) {
  TempDir tmp;
  // Builds a folder under the temporary directory with the given sub-folders and files. Each file
  // gets a fixed line, but only its existence matters to the code under test.
  auto make = [&](const std::string& name, std::initializer_list<std::string> dirs,
                  std::initializer_list<std::string> files) {
    fs::path base = tmp.path() / name;
    fs::create_directories(base);
    for (const auto& d : dirs) fs::create_directories(base / d);
    for (const auto& f : files) write_file(base / f, "gitdir: elsewhere\n");
    return base;
  };
  struct Case {
    fs::path dir;
    bool accepted;
  } cases[] = {
      {make("own-marker", {".git"}, {}), true},
      {make("own-marker-file", {}, {".git"}), true},
      {make("app-file-marker", {"app"}, {"app/.git"}), true},
      {make("app-dir-marker", {"app/.git"}, {}), true},
      {make("node-modules-only", {"node_modules/.git"}, {}), false},
      {make("hidden-only", {".cache/.git"}, {}), false},
      {make("file-child", {}, {"notes.txt"}), false},
      {make("grandchild-only", {"a/b/.git"}, {}), false},
      {make("empty", {}, {}), false},
      {make("mixed", {"node_modules/.git", "lib", "web/.git"}, {}), true},
      {tmp.path() / "missing", false},
  };
  // A file is never a candidate, even one named like a repository.
  write_file(tmp.path() / "plain-file", "x");
  // A regular file fails the directory test before any marker is looked for.
  EXPECT_FALSE(accepts_root_candidate(tmp.path() / "plain-file"));
  // A link to a repository folder counts as a directory.
  fs::create_directory_symlink(tmp.path() / "app-dir-marker" / "app", tmp.path() / "linked");
  EXPECT_TRUE(accepts_root_candidate(tmp.path() / "linked"));
  // All rows were built first, so the folders share one temporary directory with the plain file
  // and the link.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(accepts_root_candidate(cases[i].dir), cases[i].accepted) << "row " << i;
  }
}

// USERPROFILE is removed so that root_home falls to HOME, the temporary folder. "~/Projects" then
// expands into it, surrounding blanks and tabs are trimmed, and a plain file or blank text is
// refused.
TEST(IsUsableRoot, NormalisesThenNeedsADirectory) {
  TempDir tmp;
  testing::ScopedEnv no_profile("USERPROFILE", nullptr);
  testing::ScopedEnv home("HOME", tmp.path().c_str());
  fs::create_directories(tmp.path() / "Projects");
  write_file(tmp.path() / "file", "x");
  EXPECT_TRUE(is_usable_root("  " + (tmp.path() / "Projects").string() + "\t"));
  EXPECT_TRUE(is_usable_root("~/Projects"));
  EXPECT_FALSE(is_usable_root("~/missing"));
  EXPECT_FALSE(is_usable_root((tmp.path() / "file").string()));
  EXPECT_FALSE(is_usable_root("   "));
  EXPECT_FALSE(is_usable_root(""));
}

}  // namespace
}  // namespace zelvaro
