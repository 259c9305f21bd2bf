/*
 * Tests the hook installer by calling install_hook, uninstall_hook and hook_status through the
 * real command bridge, inside an app-data scope. Each fixture clears USERPROFILE so that HOME
 * alone locates .claude. The tests then compare exact file text, error strings and status fields
 * after each step. Separate tests call hook_status with injected Node.js probes, and hook_command
 * with rows of paths in both styles.
 */
#include "activity/hook_installer.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "activity/activity_test_support.h"
#include "shell/app_dirs.h"
#include "test_support.h"

namespace zelvaro::activity {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

const std::string kAdded = "O'rnatildi — Claude Code'ni qayta ishga tushiring.";
const std::string kAlready = "Allaqachon o'rnatilgan (skript yangilandi).";
const std::string kRemoved = "O'chirildi.";
const std::string kNotFound = "Hook topilmadi (allaqachon o'chirilgan).";

class Installer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Forces assistant_dir onto HOME; env_ restores USERPROFILE at teardown.
    env_.set("USERPROFILE", std::nullopt);
    claude_ = fs::path(std::getenv("HOME")) / ".claude";
    settings_ = claude_ / "settings.json";
    // Matches hook_command only while the path holds none of the characters that posix quoting
    // escapes.
    command_ = "node \"" + (claude_ / "activity-hook.mjs").string() + "\"";
  }
  // Folds both outcomes into one comparable string, prefixing errors with "ERROR ".
  std::string answer(const char* command) {
    auto r = bridge_.call(command);
    return r ? r->get<std::string>() : "ERROR " + r.error();
  }
  json status() { return *bridge_.call("hook_status"); }
  // Our group as settings_text prints it inside hooks.Stop, with keys sorted so "command" precedes
  // "type"; dump() escapes the command's quotes.
  std::string ours_group() const {
    return "{\n        \"hooks\": [\n          {\n            \"command\": " + json(command_).dump() +
           ",\n            \"type\": \"command\"\n          }\n        ]\n      }";
  }

  testing::ScopedAppData data_;
  testing::EnvOverrides env_;
  testing::Bridge bridge_;
  fs::path claude_, settings_;
  std::string command_;
};

TEST_F(Installer, FreshInstallTwiceThenRemoveTwice) {
  // Uninstall before any settings file exists takes the missing-file branch.
  EXPECT_EQ(answer("uninstall_hook"), "settings.json yo'q — o'chiradigan narsa yo'q.");
  EXPECT_EQ(status()["installed"], false);

  EXPECT_EQ(answer("install_hook"), kAdded);
  // The whole file after a first install, with no final line feed.
  const std::string installed = "{\n  \"hooks\": {\n    \"Stop\": [\n      " + ours_group() + "\n    ]\n  }\n}";
  EXPECT_EQ(read_file(settings_), installed);
  EXPECT_EQ(read_file(claude_ / "activity-hook.mjs"), read_file(resource_dir() / "tools/activity-hook.mjs"));
  EXPECT_EQ(read_file(claude_ / "lib/redact.mjs"), read_file(resource_dir() / "tools/lib/redact.mjs"));
  json s = status();
  EXPECT_EQ(s["installed"], true);
  EXPECT_EQ(s["settings_path"], settings_.string());
  EXPECT_EQ(s["settings_broken"], false);

  // A stale script is replaced on reinstall while the settings text stays the same.
  write_file(claude_ / "activity-hook.mjs", "stale");
  EXPECT_EQ(answer("install_hook"), kAlready);
  EXPECT_EQ(read_file(settings_), installed);
  EXPECT_EQ(read_file(claude_ / "activity-hook.mjs"), read_file(resource_dir() / "tools/activity-hook.mjs"));

  EXPECT_EQ(answer("uninstall_hook"), kRemoved);
  // Only groups are removed, so an empty Stop array remains; the script copy also stays.
  EXPECT_EQ(read_file(settings_), "{\n  \"hooks\": {\n    \"Stop\": []\n  }\n}");
  EXPECT_TRUE(fs::exists(claude_ / "activity-hook.mjs"));
  EXPECT_EQ(answer("uninstall_hook"), kNotFound);
  EXPECT_EQ(status()["installed"], false);
}

TEST_F(Installer, BlankAndBrokenSettings) {
  // A blank file fails to parse for status and uninstall, but install treats it as empty.
  write_file(settings_, " \n\t ");
  EXPECT_EQ(status()["settings_broken"], true);
  EXPECT_EQ(answer("uninstall_hook"), "ERROR settings.json buzuq JSON — qo'lда tuzating");
  EXPECT_EQ(answer("install_hook"), kAdded);
  EXPECT_EQ(status()["installed"], true);

  // Truncated JSON is refused by both commands, and the file is left byte-for-byte.
  const std::string broken = "{\"hooks\": {\"Stop\": [ ";
  write_file(settings_, broken);
  EXPECT_EQ(answer("install_hook"), "ERROR settings.json buzuq JSON — avval qo'lда tuzating");
  EXPECT_EQ(answer("uninstall_hook"), "ERROR settings.json buzuq JSON — qo'lда tuzating");
  EXPECT_EQ(read_file(settings_), broken);
  json s = status();
  EXPECT_EQ(s["installed"], false);
  EXPECT_EQ(s["settings_broken"], true);

  write_file(settings_, "{} {}");
  EXPECT_EQ(status()["settings_broken"], true);
  // The invalid UTF-8 byte fails in read_text before any parsing.
  write_file(settings_, "{\"a\": \"\xff\"}");
  EXPECT_EQ(answer("install_hook"), "ERROR settings o'qилмади: fayl UTF-8 matn emas");
}

TEST_F(Installer, OurEntryBesideAnotherCommand) {
  // Our entry is recognised by file name despite its other path. The group keeps its other command
  // and its matcher, and is printed with sorted keys.
  write_file(settings_, R"({"hooks":{"Stop":[{"matcher":"","hooks":[{"type":"command","command":"notify-send done"},
    {"type":"command","command":"node /old/place/activity-hook.mjs"}]}]}})");
  EXPECT_EQ(status()["installed"], true);
  EXPECT_EQ(answer("install_hook"), kAlready);
  EXPECT_EQ(answer("uninstall_hook"), kRemoved);
  EXPECT_EQ(read_file(settings_), R"({
  "hooks": {
    "Stop": [
      {
        "hooks": [
          {
            "command": "notify-send done",
            "type": "command"
          }
        ],
        "matcher": ""
      }
    ]
  }
})");
}

TEST_F(Installer, SeveralOfOursAcrossGroups) {
  // Every shape at once: our three entries go, the group emptied by that and the group that was
  // already empty are dropped, and other entries, groups and "Start" remain. Parsed documents are
  // compared so that layout does not matter.
  write_file(settings_, R"({"hooks":{"Stop":[
    {"hooks":[{"type":"command","command":"node \"/a/activity-hook.mjs\""}]},
    {"hooks":[]},
    "not a group",
    {"note":"no hooks key"},
    {"hooks":"not an array"},
    {"hooks":[{"type":"command","command":"x"},{"command":"node activity-hook.mjs --again"},5]},
    {"hooks":[{"command":"node /b/activity-hook.mjs"}]}
  ],"Start":[1]}})");
  EXPECT_EQ(answer("uninstall_hook"), kRemoved);
  SettingsDocument doc = SettingsDocument::parse(read_file(settings_));
  EXPECT_EQ(doc, SettingsDocument::parse(R"({"hooks":{"Start":[1],"Stop":[
    "not a group", {"note":"no hooks key"}, {"hooks":"not an array"},
    {"hooks":[{"type":"command","command":"x"},5]}]}})"));
}

TEST_F(Installer, DocumentWrittenBackInKeyOrderWithNumbersAsParsed) {
  write_file(settings_, R"({"zeta": 1e3, "alpha": {"b": [], "a": {}}, "big": 18446744073709551615,
    "neg": -9223372036854775808, "frac": 0.1, "text": "é/\u00e9\t\u0001", "model": "opus", "hooks": {}})");
  EXPECT_EQ(answer("install_hook"), kAdded);
  EXPECT_EQ(read_file(settings_), "{\n  \"alpha\": {\n    \"a\": {},\n    \"b\": []\n  },\n"
                                  "  \"big\": 18446744073709551615,\n  \"frac\": 0.1,\n"
                                  "  \"hooks\": {\n    \"Stop\": [\n      " + ours_group() + "\n    ]\n  },\n"
                                  "  \"model\": \"opus\",\n  \"neg\": -9223372036854775808,\n"
                                  "  \"text\": \"é/é\\t\\u0001\",\n  \"zeta\": 1000.0\n}");
  EXPECT_EQ(answer("uninstall_hook"), kRemoved);
  EXPECT_NE(read_file(settings_).find("\"zeta\": 1000.0\n}"), std::string::npos);
}

TEST_F(Installer, DocumentsOfAnotherShapeAreRefusedUntouched) {
  // For each shape: install is refused, uninstall finds nothing, status is neither installed nor
  // broken, and the file is unchanged.
  struct Case {
    std::string text, error;
  } cases[] = {
      {"[1, 2]", "settings.json JSON obyekt emas — avval qo'lda tuzating"},
      {"\"text\"", "settings.json JSON obyekt emas — avval qo'lda tuzating"},
      {R"({"hooks": 5})", "settings.json: \"hooks\" obyekt emas — avval qo'lda tuzating"},
      {R"({"hooks": {"Stop": {"hooks": []}}})", "settings.json: \"hooks.Stop\" ro'yxat emas — avval qo'lda tuzating"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    write_file(settings_, cases[i].text);
    EXPECT_EQ(answer("install_hook"), "ERROR " + cases[i].error) << "row " << i;
    EXPECT_EQ(answer("uninstall_hook"), kNotFound) << "row " << i;
    json s = status();
    EXPECT_EQ(s["installed"], false) << "row " << i;
    EXPECT_EQ(s["settings_broken"], false) << "row " << i;
    EXPECT_EQ(read_file(settings_), cases[i].text) << "row " << i;
  }
}

TEST_F(Installer, NoHomeAndASettingsDirectory) {
  {
    // An inner scope, so these overrides are undone before the directory case below.
    testing::EnvOverrides env;
    env.set("HOME", "");
    EXPECT_EQ(answer("install_hook"), "ERROR ~/.claude aniqlanmadi");
    EXPECT_EQ(answer("uninstall_hook"), "ERROR ~/.claude aniqlanmadi");
    EXPECT_EQ(status()["settings_path"], "");
    // An empty USERPROFILE wins over a non-empty HOME.
    env.set("USERPROFILE", "");
    env.set("HOME", "/somewhere");
    EXPECT_EQ(status()["settings_path"], "");
  }
  // A directory at the settings path makes read_text fail with "Is a directory", and the directory
  // is left in place.
  fs::create_directories(settings_);
  EXPECT_EQ(answer("install_hook"), "ERROR settings o'qилмади: Is a directory");
  EXPECT_EQ(answer("uninstall_hook"), "ERROR settings o'qилмади: Is a directory");
  json s = status();
  EXPECT_EQ(s["installed"], false);
  EXPECT_EQ(s["settings_broken"], false);
  EXPECT_TRUE(fs::is_directory(settings_));
}

TEST_F(Installer, ReplacesTheFileAndKeepsItsModeAndLink) {
  fs::path real = data_.root() / "dotfiles" / "claude-settings.json";
  write_file(real, R"({"model":"x"})");
  ::chmod(real.c_str(), 0600);
  fs::create_directories(claude_);
  fs::create_symlink(real, settings_);
  auto inode = [](const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st;
  };
  auto before = inode(real);
  EXPECT_EQ(answer("install_hook"), kAdded);
  EXPECT_TRUE(fs::is_symlink(settings_));
  auto after = inode(real);
  // A new inode shows the text went to a new file renamed over the target; the link still points
  // there and the 0600 mode is kept.
  EXPECT_NE(before.st_ino, after.st_ino) << "written to a new file and renamed";
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  EXPECT_EQ(json::parse(read_file(real))["model"], "x");
  for (const auto& entry : fs::directory_iterator(real.parent_path())) {
    EXPECT_EQ(entry.path().filename(), "claude-settings.json") << "no temporary file is left";
  }
}

TEST(HookStatus, NodeMissingOrNotStarting) {
  testing::ScopedAppData data;
  testing::EnvOverrides env;
  env.set("USERPROFILE", std::nullopt);
  write_file(fs::path(std::getenv("HOME")) / ".claude/settings.json",
             R"({"hooks":{"Stop":[{"hooks":[{"type":"command","command":"node x/activity-hook.mjs"}]}]}})");
  // When locate returns nothing, version is never called, node_ok is false and node_version is
  // empty.
  json missing = hook_status({[] { return std::optional<std::string>(); }, [](const std::string&) {
                                return std::string("never asked");
                              }});
  EXPECT_EQ(to_json_text(missing), R"({"installed":true,"node_ok":false,"node_version":"","settings_path":")" +
                                       (fs::path(std::getenv("HOME")) / ".claude/settings.json").string() +
                                       R"(","settings_broken":false})");
  NodeProbe real = system_node_probe();
  // A located program that cannot start still counts as node_ok, with an empty version.
  json broken = hook_status({[] { return std::optional<std::string>("/nonexistent/node"); }, real.version});
  EXPECT_EQ(broken["node_ok"], true);
  EXPECT_EQ(broken["node_version"], "");
  // The real probe needs Node.js on the machine running the test; its version text starts with
  // "v".
  json present = hook_status();
  EXPECT_EQ(present["node_ok"], true);
  EXPECT_EQ(present["node_version"].get<std::string>().rfind("v", 0), 0u);
}

TEST(HookCommand, QuotesThePath) {
  struct Case {
    std::string path;
    PathStyle style;
    std::string command;
  } cases[] = {
      {"/home/u/.claude/activity-hook.mjs", PathStyle::posix, R"(node "/home/u/.claude/activity-hook.mjs")"},
      {"/h/a \"b\" $X `c` \\d/activity-hook.mjs", PathStyle::posix, R"(node "/h/a \"b\" \$X \`c\` \\d/activity-hook.mjs")"},
      {R"(C:\Users\Ana\.claude\activity-hook.mjs)", PathStyle::windows, R"(node "C:\Users\Ana\.claude\activity-hook.mjs")"},
      {R"(\\?\C:\Users\Ana\.claude\activity-hook.mjs)", PathStyle::windows, R"(node "C:\Users\Ana\.claude\activity-hook.mjs")"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(hook_command(cases[i].path, cases[i].style), cases[i].command) << "row " << i;
  }
}

}  // namespace
}  // namespace zelvaro::activity
