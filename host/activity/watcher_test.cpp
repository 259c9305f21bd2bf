/*
 * Tests the activity watcher against a real directory tree. start() builds a projects root, with a
 * shared machine directory when asked, and writes settings that name it. It then runs
 * run_activity_watcher on a test thread with a queue the fixture owns, and waits for the watcher's
 * start line in the log. TearDown closes that queue so the loop returns and the thread can be
 * joined. settle() waits until events stop arriving and returns those stamped at or after a given
 * moment.
 */
#include "activity/watcher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "activity/activity_test_support.h"
#include "test_support.h"

namespace zelvaro::activity {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::read_file;
using testing::write_file;

// Append mode makes repeated writes change one existing journal; parent directories are made first
// so new machine directories appear.
void append(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::app) << text;
}

long ms(Clock::duration d) { return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); }

class Watcher : public ::testing::Test {
 protected:
  void start(bool with_shared) {
    root_ = data_.root() / "projects";
    fs::create_directories(root_);
    if (with_shared) fs::create_directories(root_ / "_activity" / "HOST-B");
    write_file(data_.app_dir() / "settings.json", json{{"projects_root", root_.string()}}.dump());
    local_ = data_.app_dir() / "activity";
    fs::create_directories(local_);
    queue_ = std::make_shared<WatchQueue>();
    thread_ = std::thread([this] { run_activity_watcher(local_, sink_, queue_); });
    // Polls for up to 5 s, because the watches are set only once the start line is logged.
    auto until = Clock::now() + 5s;
    while (log().find("activity-watcher ishga tushdi: " + local_.string()) == std::string::npos) {
      ASSERT_LT(Clock::now(), until) << "the watcher did not start";
      std::this_thread::sleep_for(10ms);
    }
  }
  void TearDown() override {
    // Closing the queue is what makes run_activity_watcher return; without it, join would block
    // for ever.
    if (queue_) queue_->close();
    if (thread_.joinable()) thread_.join();
  }
  std::string log() { return read_file(data_.app_dir() / "scan-debug.log"); }
  // The events that arrived after `since`, once nothing has arrived for 0.7 s.
  std::vector<Clock::time_point> settle(Clock::time_point since) {
    std::size_t count = sink_.events().size();
    for (;;) {
      // 700 ms is well above the 250 ms quiet period, so a burst still pending would show up
      // before the count is taken as final.
      std::this_thread::sleep_for(700ms);
      std::size_t now = sink_.events().size();
      if (now == count) break;
      count = now;
    }
    std::vector<Clock::time_point> out;
    for (const auto& e : sink_.events()) {
      EXPECT_EQ(e.name, "activity-changed");
      EXPECT_TRUE(e.payload.is_null());
      // The sink records events for the fixture's whole life, so events from before `since` are
      // dropped.
      if (e.at >= since) out.push_back(e.at);
    }
    return out;
  }

  testing::ScopedAppData data_;
  testing::RecordingSink sink_;
  std::shared_ptr<WatchQueue> queue_;
  std::thread thread_;
  fs::path root_, local_;
};

TEST_F(Watcher, OneAppendedLineGivesOneEventAfterTheQuietPeriod) {
  start(true);
  EXPECT_NE(log().find("activity-watcher meta: " + (root_ / "_activity").string()), std::string::npos);
  auto written = Clock::now();
  append(local_ / "p.jsonl", "{\"ts\":\"1\",\"project\":\"p\",\"title\":\"t\"}\n");
  auto events = settle(written);
  ASSERT_EQ(events.size(), 1u);
  long delay = ms(events[0] - written);
  // At least the 250 ms quiet period, less 5 ms of timing slack; under 1 s bounds how late the
  // single event may come.
  EXPECT_GE(delay, 245);
  EXPECT_LT(delay, 1000);
}

TEST_F(Watcher, OtherFilesAndSubDirectoriesGiveNone) {
  start(true);
  auto since = Clock::now();
  append(local_ / "notes.txt", "x\n");
  // An upper-case extension, a sub-directory of the local watch and a non-journal file in the
  // shared tree must all stay silent.
  append(local_ / "x.JSONL", "x\n");
  append(local_ / "sub" / "a.jsonl", "x\n");
  append(root_ / "_activity" / "HOST-B" / "notes.txt", "x\n");
  EXPECT_TRUE(settle(since).empty());
}

TEST_F(Watcher, NewMachineDirectoryIsSeen) {
  start(true);
  auto since = Clock::now();
  // HOST-C did not exist when watching began; the recursive shared watch must still report it,
  // later writes to it and deeper paths.
  append(root_ / "_activity" / "HOST-C" / "p.jsonl", "x\n");
  EXPECT_EQ(settle(since).size(), 1u);
  since = Clock::now();
  append(root_ / "_activity" / "HOST-C" / "p.jsonl", "y\n");
  EXPECT_EQ(settle(since).size(), 1u) << "the new directory stays watched";
  since = Clock::now();
  append(root_ / "_activity" / "HOST-B" / "deep" / "er" / "q.jsonl", "y\n");
  EXPECT_EQ(settle(since).size(), 1u);
}

TEST_F(Watcher, SteadyWritesGiveOneEventAfterTheyStop) {
  start(true);
  auto since = Clock::now();
  Clock::time_point last;
  // Writes every 100 ms for 2 s; each gap is shorter than the quiet period, so the whole run is
  // one burst.
  for (auto end = since + 2s; Clock::now() < end;) {
    append(local_ / "p.jsonl", "x\n");
    last = Clock::now();
    std::this_thread::sleep_for(100ms);
  }
  auto events = settle(since);
  ASSERT_EQ(events.size(), 1u);
  // The single event comes at least a quiet period after the last write.
  EXPECT_GE(ms(events[0] - last), 245);
}

TEST_F(Watcher, WithoutASharedDirectoryOnlyTheLocalOneIsWatched) {
  start(false);
  // No shared directory was created, so the meta line must be absent.
  EXPECT_EQ(log().find("activity-watcher meta:"), std::string::npos);
  auto since = Clock::now();
  append(local_ / "p.jsonl", "x\n");
  EXPECT_EQ(settle(since).size(), 1u);
}

TEST(WatcherStart, LocalDirectoryThatCannotBeWatched) {
  testing::ScopedAppData data;
  testing::RecordingSink sink;
  auto queue = std::make_shared<WatchQueue>();
  // Runs on the test thread: watching a missing directory fails and the function returns before
  // its loop, so the queue never needs closing.
  run_activity_watcher(data.root() / "missing", sink, queue);
  std::string log = read_file(data.app_dir() / "scan-debug.log");
  EXPECT_NE(log.find("activity-watcher watch xato: No such file or directory"), std::string::npos) << log;
  EXPECT_EQ(log.find("ishga tushdi"), std::string::npos);
}

TEST(WatcherRelevance, ExtensionIsExactlyJsonl) {
  struct Case {
    std::vector<fs::path> paths;
    bool error;
    bool relevant;
  } cases[] = {
      {{"/a/p.jsonl"}, false, true},   {{"/a/x.JSONL"}, false, false}, {{"/a/notes.txt"}, false, false},
      {{"/a/n.txt", "/a/b.jsonl"}, false, true}, {{"/a/.jsonl"}, false, false}, {{"/a/p.jsonl"}, true, false},
      {{}, false, false},
  };
  // ".jsonl" alone has no extension; an error item is irrelevant even with a journal path; an
  // empty path list is irrelevant.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(is_relevant({cases[i].error, cases[i].paths, {}}), cases[i].relevant) << "row " << i;
  }
}

}  // namespace
}  // namespace zelvaro::activity
