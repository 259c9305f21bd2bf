/*
 * Tests the sync command through the bridge, and the timing parser. Each SyncRun test gets its own
 * application-data directory and a projects root named in settings.json. It also knows the script
 * path that the command looks for. call() runs "sync_activity" and requires exactly one
 * activity-changed event after it, whether the run failed or not.
 */
#include "activity/sync.h"

#include <gtest/gtest.h>

#include "activity/activity_test_support.h"
#include "test_support.h"

namespace zelvaro::activity {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

class SyncRun : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.set("COMPUTERNAME", "HOST-A");
    root_ = data_.root() / "projects";
    fs::create_directories(root_);
    write_file(data_.app_dir() / "settings.json", json{{"projects_root", root_.string()}}.dump());
    script_ = root_ / "zelvaro" / "tools" / "activity-sync.mjs";
  }
  std::pair<std::string, std::size_t> call() {
    auto before = bridge_.sink.events().size();
    auto r = bridge_.call("sync_activity");
    auto events = bridge_.sink.events();
    EXPECT_EQ(events.size(), before + 1) << "every run is followed by activity-changed";
    if (!events.empty()) {
      EXPECT_EQ(events.back().name, "activity-changed");
    }
    return {r ? "OK " + r->get<std::string>() : "ERROR " + r.error(), events.size()};
  }
  std::string last_log_line() {
    std::string log = read_file(data_.app_dir() / "scan-debug.log");
    auto pos = log.rfind("] activity-sync:");
    // pos + 2 skips the "] " that ends the log line's prefix, so the result starts at
    // "activity-sync:".
    return pos == std::string::npos ? "" : log.substr(pos + 2);
  }

  testing::ScopedAppData data_;
  testing::EnvOverrides env_;
  testing::Bridge bridge_;
  fs::path root_, script_;
};

TEST_F(SyncRun, FailuresNameTheirCauseAndStillEmit) {
  // The root exists but no script has been written yet, so the script check is the first to fail.
  EXPECT_EQ(call().first, "ERROR sync skript topilmadi: " + script_.string());
  write_file(data_.app_dir() / "settings.json", R"({"projects_root":""})");
  EXPECT_EQ(call().first, "ERROR projects_root yo'q");
  write_file(data_.app_dir() / "settings.json", json{{"projects_root", (root_ / "gone").string()}}.dump());
  // A root directory that does not exist counts as unusable, just like an empty setting.
  EXPECT_EQ(call().first, "ERROR projects_root yo'q");
}

TEST_F(SyncRun, OutputIsTheAnswerAndTheLogLineIsTrimmed) {
  write_file(script_, "process.exit(1);\n");
  // Exit code 1 with no output is still success, and the answer is the empty output.
  EXPECT_EQ(call().first, "OK ");
  EXPECT_EQ(last_log_line(), "activity-sync: \n");

  write_file(script_, "process.stdout.write(' 2 ta fayl\\nyangilandi\\n\\n'); process.stderr.write('details'); process.exit(3);\n");
  EXPECT_EQ(call().first, "OK  2 ta fayl\nyangilandi\n\n");
  // The answer keeps the leading space and the trailing newlines and leaves out stderr; the log
  // trims both ends, so its one newline ends the log line.
  EXPECT_EQ(last_log_line(), "activity-sync: 2 ta fayl\nyangilandi\n");

  write_file(script_, "process.stdout.write(Buffer.from([0x61, 0xff, 0x62]));\n");
  // The invalid byte 0xff comes back as U+FFFD, encoded as EF BF BD.
  EXPECT_EQ(call().first, "OK a\xef\xbf\xbd" "b");
}

TEST_F(SyncRun, ArgumentsInOrder) {
  write_file(script_, "process.stdout.write(JSON.stringify(process.argv.slice(1)));\n");
  auto [answer, events] = call();
  // slice(1) dropped Node's own path, so argv starts with the script; substr(3) removes "OK ".
  ASSERT_EQ(answer.rfind("OK ", 0), 0u) << answer;
  json argv = json::parse(answer.substr(3));
  // The machine value is expected to follow the COMPUTERNAME set in SetUp.
  EXPECT_EQ(argv, json::array({script_.string(), "--meta", root_.string(), "--appdata", data_.app_dir().string(),
                               "--machine", "HOST-A"}));
}

TEST(SyncTiming, ShortenedOnlyByAWellFormedTestVariable) {
  struct Case {
    std::optional<std::string> value;
    long first, every;
  } cases[] = {{std::nullopt, 8000, 300000}, {"100,200", 100, 200}, {"0,50", 0, 50},
               {"x", 8000, 300000},          {"100,", 8000, 300000}, {"100,0", 8000, 300000}};
  // Rows: an unset variable keeps the defaults; "0,50" shows that a zero first delay is allowed;
  // "x", "100," and "100,0" keep the defaults.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    testing::EnvOverrides env;
    env.set("ZELVARO_TEST_SYNC_TIMING_MS", cases[i].value);
    auto t = sync_timing();
    EXPECT_EQ(t.first.count(), cases[i].first) << "row " << i;
    EXPECT_EQ(t.every.count(), cases[i].every) << "row " << i;
  }
}

}  // namespace
}  // namespace zelvaro::activity
