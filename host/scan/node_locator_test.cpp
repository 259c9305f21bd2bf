/*
 * Tests the Node.js locator: the fallback places for both path styles and the numeric choice of
 * the newest nvm version. Through a fake shell-script node, it also tests the PATH probe, the
 * ordered and uncached search of overridden places, and how version text is cleaned.
 */
#include "scan/node_locator.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace zelvaro {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempDir;
using testing::write_file;

TEST(NodeFallbackPlaces, BothStyles) {
  NodePlaceInputs windows{"", R"(C:\Users\me\AppData\Local)", {}};
  EXPECT_EQ(node_fallback_places(PathStyle::windows, windows),
            (std::vector<std::string>{R"(C:\Program Files\nodejs\node.exe)",
                                      R"(C:\Program Files (x86)\nodejs\node.exe)",
                                      R"(C:\Users\me\AppData\Local\Programs\nodejs\node.exe)"}));
  EXPECT_EQ(node_fallback_places(PathStyle::windows, {}),
            (std::vector<std::string>{R"(C:\Program Files\nodejs\node.exe)",
                                      R"(C:\Program Files (x86)\nodejs\node.exe)"}));
  // "junk" is skipped, and v20.3.0 beats v9.11.2 even though it sorts lower as text.
  NodePlaceInputs posix{"/home/me", std::nullopt, {"v9.11.2", "v20.3.0", "v18.19.1", "junk"}};
  EXPECT_EQ(node_fallback_places(PathStyle::posix, posix),
            (std::vector<std::string>{"/usr/local/bin/node", "/usr/bin/node",
                                      "/home/me/.nvm/versions/node/v20.3.0/bin/node",
                                      "/home/me/.volta/bin/node"}));
  // With no home, neither the nvm place nor the Volta place appears.
  EXPECT_EQ(node_fallback_places(PathStyle::posix, {}),
            (std::vector<std::string>{"/usr/local/bin/node", "/usr/bin/node"}));
}

TEST(NewestNodeVersion, ComparesNumbersNotText) {
  // The rows cover numeric order in the major and minor parts, a shorter prefix losing, names that
  // are not versions giving nothing, and the leading v being optional.
  struct Case {
    std::vector<std::string> names;
    std::optional<std::string> newest;
  } cases[] = {
      {{}, std::nullopt},
      {{"v9.0.0", "v10.0.0"}, "v10.0.0"},
      {{"v20.10.0", "v20.9.9"}, "v20.10.0"},
      {{"v20.1", "v20.1.1"}, "v20.1.1"},
      {{"system", "v1.2.x", "lts"}, std::nullopt},
      {{"18.0.0", "v17.9.9"}, "18.0.0"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(newest_node_version(cases[i].names), cases[i].newest) << "row " << i;
  }
}

// A PATH folder with a `node` that exits with an error and prints a version.
struct NodeFixture : ::testing::Test {
  TempDir tmp;
  fs::path bin = tmp.path() / "bin";
  void fake_node(const std::string& script) {
    write_file(bin / "node", "#!/bin/sh\n" + script);
    // owner_all makes the script executable, so it can run both from PATH and from its full path.
    fs::permissions(bin / "node", fs::perms::owner_all);
  }
};

TEST_F(NodeFixture, PathProbeWinsEvenWhenItFails) {
  // The nonzero exit does not matter: starting is enough for the probe, and standard output still
  // gives the version.
  fake_node("echo v99.0.0; exit 3\n");
  ScopedEnv path("PATH", bin.c_str());
  EXPECT_EQ(locate_node(), "node");
  EXPECT_EQ(node_version_text("node"), "v99.0.0");
}

TEST_F(NodeFixture, FallbackPlacesInOrderThenNothing) {
  fs::create_directories(bin);
  // PATH holds only an existing but empty folder, so the probe fails and the place list is
  // searched.
  ScopedEnv path("PATH", bin.c_str());  // no node here
  // At first only the second place exists, so the search has to pass over the missing first one.
  write_file(tmp.path() / "second" / "node", "");
  std::string places =
      (tmp.path() / "first" / "node").string() + ":" + (tmp.path() / "second" / "node").string();
  {
    ScopedEnv test_places("ZELVARO_TEST_NODE_PLACES", places.c_str());
    EXPECT_EQ(locate_node(), (tmp.path() / "second" / "node").string());
    // Not cached: the first place wins once it exists.
    write_file(tmp.path() / "first" / "node", "");
    EXPECT_EQ(locate_node(), (tmp.path() / "first" / "node").string());
  }
  // An empty override yields no places, so nothing is found.
  ScopedEnv none("ZELVARO_TEST_NODE_PLACES", "");
  EXPECT_EQ(locate_node(), std::nullopt);
}

TEST_F(NodeFixture, VersionTextTrimsAndReplacesBadBytes) {
  // The rows cover CRLF and blank lines being trimmed, standard error and exit code being ignored,
  // byte 0xFF becoming U+FFFD, and no output giving empty text.
  struct Case {
    std::string script, text;
  } cases[] = {
      {"printf 'v20.1.0\\r\\n'\n", "v20.1.0"},
      {"printf '  v1\\n\\n'; echo boom >&2; exit 1\n", "v1"},
      {"printf 'v\\377x\\n'\n", "v\uFFFDx"},
      {"exit 0\n", ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    fake_node(cases[i].script);
    EXPECT_EQ(node_version_text((bin / "node").string()), cases[i].text) << "row " << i;
  }
  // A program that cannot be started also gives empty text.
  EXPECT_EQ(node_version_text((tmp.path() / "no-such-node").string()), "");
}

}  // namespace
}  // namespace zelvaro
