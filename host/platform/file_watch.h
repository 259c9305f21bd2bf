#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zelvaro {

// One item delivered by a file watcher: a change notice with the paths it concerns, or an
// error of the watcher (an overflowed event buffer, for example).
struct WatchItem {
  bool error = false;
  std::vector<std::filesystem::path> paths;
  std::string message;
};

// Items from a watcher's thread to one reader. Any thread.
class WatchQueue {
 public:
  void push(WatchItem item);
  // Ends the reader's waits once the items already queued are taken. Later pushes are dropped.
  void close();
  // Blocks until an item arrives; nothing once the queue is closed and empty.
  std::optional<WatchItem> pop();
  enum class Wait { item, timed_out, closed };
  // Like pop, but gives up at `deadline`.
  Wait pop_until(std::chrono::steady_clock::time_point deadline, WatchItem& item);

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<WatchItem> items_;
  bool closed_ = false;
};

// Watches directories and posts one notice per change into a queue from a thread of its
// own. A recursive watch covers every sub-directory, including ones created later. The
// reading thread stops when the watcher is destroyed. Create and destroy on one thread.
class FileWatcher {
 public:
  static std::expected<std::unique_ptr<FileWatcher>, std::string> create(std::shared_ptr<WatchQueue> queue);
  virtual ~FileWatcher() = default;
  virtual std::expected<void, std::string> watch(const std::filesystem::path& dir, bool recursive) = 0;
};

}  // namespace zelvaro
