/*
 * Delivers directory changes through inotify. WatchQueue is a mutex-guarded deque with a condition
 * variable that carries items from the watcher thread to one reader. InotifyWatcher owns an
 * inotify descriptor and an eventfd, and its constructor starts a thread that polls both. watch()
 * adds watches under the same mutex that the thread's handle() uses to map watch descriptors to
 * directories. The destructor signals the eventfd, joins the thread, and only then closes both
 * descriptors.
 */
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <system_error>
#include <thread>

#include "platform/file_watch.h"

namespace zelvaro {

namespace fs = std::filesystem;

void WatchQueue::push(WatchItem item) {
  {
    std::lock_guard lock(mutex_);
    // Once closed, a push is dropped, so pop can report the end after the remaining items are
    // taken.
    if (closed_) return;
    items_.push_back(std::move(item));
  }
  ready_.notify_one();
}

void WatchQueue::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  ready_.notify_all();
}

std::optional<WatchItem> WatchQueue::pop() {
  std::unique_lock lock(mutex_);
  // The predicate guards against spurious wakeups, and items left after close are still handed out
  // before nullopt.
  ready_.wait(lock, [this] { return !items_.empty() || closed_; });
  if (items_.empty()) return std::nullopt;
  WatchItem item = std::move(items_.front());
  items_.pop_front();
  return item;
}

WatchQueue::Wait WatchQueue::pop_until(std::chrono::steady_clock::time_point deadline, WatchItem& item) {
  std::unique_lock lock(mutex_);
  // wait_until returns false only when the predicate is still false at the deadline, so a close or
  // an item that arrives just in time is not reported as a timeout.
  if (!ready_.wait_until(lock, deadline, [this] { return !items_.empty() || closed_; })) return Wait::timed_out;
  if (items_.empty()) return Wait::closed;
  item = std::move(items_.front());
  items_.pop_front();
  return Wait::item;
}

namespace {

// IN_ONLYDIR makes adding a watch fail for anything that is not a directory.
constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                IN_ATTRIB | IN_ONLYDIR;

std::string errno_text(int error) { return std::error_code(error, std::generic_category()).message(); }

class InotifyWatcher final : public FileWatcher {
 public:
  InotifyWatcher(int inotify, int wake, std::shared_ptr<WatchQueue> queue)
      : inotify_(inotify), wake_(wake), queue_(std::move(queue)) {
    reader_ = std::thread([this] { read_loop(); });
  }

  ~InotifyWatcher() override {
    std::uint64_t one = 1;
    // An 8-byte write makes the eventfd readable, which ends the reader's poll.
    [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
    // The join comes before the closes so the thread never polls or reads a closed descriptor.
    reader_.join();
    ::close(inotify_);
    ::close(wake_);
  }

  std::expected<void, std::string> watch(const fs::path& dir, bool recursive) override {
    // watches_ is shared with the reader thread's handle(), so every add happens under the lock.
    std::lock_guard lock(mutex_);
    if (auto added = add(dir, recursive); !added) return added;
    // nullptr: entries already present at watch time are not reported.
    if (recursive) add_below(dir, nullptr);
    return {};
  }

 private:
  std::expected<void, std::string> add(const fs::path& dir, bool recursive) {
    int wd = ::inotify_add_watch(inotify_, dir.c_str(), kMask);
    if (wd < 0) return std::unexpected(errno_text(errno));
    watches_[wd] = {dir, recursive};
    return {};
  }

  // Watches every directory below `dir`; failures are skipped. Entries found are collected,
  // so that whatever appeared before its directory was watched is still reported.
  void add_below(const fs::path& dir, std::vector<fs::path>* found) {
    std::error_code ec;
    // An iteration error stops the walk at that point; directories the walk cannot open are
    // skipped.
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      if (found != nullptr) found->push_back(it->path());
      std::error_code type_ec;
      // is_directory follows links, so the symlink test keeps a link to a directory from being
      // watched.
      if (it->is_directory(type_ec) && !it->is_symlink(type_ec)) {
        (void)add(it->path(), true);
      } else if (it->is_symlink(type_ec)) {
        it.disable_recursion_pending();
      }
    }
  }

  void read_loop() {
    alignas(inotify_event) char buffer[64 * 1024];
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
    for (;;) {
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        queue_->push({true, {}, errno_text(errno)});
        return;
      }
      // Once woken, the loop ends even if inotify events are still pending.
      if (fds[1].revents != 0) return;
      ssize_t n = ::read(inotify_, buffer, sizeof buffer);
      if (n < 0) {
        // The descriptor is non-blocking, so a wakeup with no data gives EAGAIN.
        if (errno == EINTR || errno == EAGAIN) continue;
        queue_->push({true, {}, errno_text(errno)});
        return;
      }
      for (char* p = buffer; p < buffer + n;) {
        auto* event = reinterpret_cast<inotify_event*>(p);
        // Each event is its header followed by len bytes of padded name.
        p += sizeof(inotify_event) + event->len;
        handle(*event);
      }
    }
  }

  void handle(const inotify_event& event) {
    // An overflow event carries no usable watch descriptor, so it is checked before the lookup.
    if (event.mask & IN_Q_OVERFLOW) {
      queue_->push({true, {}, "inotify navbati to'lib ketdi"});
      return;
    }
    std::lock_guard lock(mutex_);
    auto watch = watches_.find(event.wd);
    if (watch == watches_.end()) return;
    // IN_IGNORED means the kernel removed the watch, for example because its directory was
    // deleted.
    if (event.mask & IN_IGNORED) {
      watches_.erase(watch);
      return;
    }
    // Events with no name concern the watched directory itself and yield no item.
    if (event.len == 0) return;
    fs::path path = watch->second.dir / event.name;
    std::vector<fs::path> paths{path};
    // Entries can be created in a new directory before its watch exists, so they are collected
    // into the same item. Example: "mkdir -p a/b" in a watched folder yields a single item with
    // paths {a, a/b}.
    if (watch->second.recursive && (event.mask & IN_ISDIR) && (event.mask & (IN_CREATE | IN_MOVED_TO))) {
      if (add(path, true)) add_below(path, &paths);
    }
    queue_->push({false, std::move(paths), {}});
  }

  struct Watch {
    fs::path dir;
    bool recursive;
  };

  int inotify_;
  int wake_;
  std::shared_ptr<WatchQueue> queue_;
  std::mutex mutex_;
  // Keyed by inotify watch descriptor.
  std::map<int, Watch> watches_;
  std::thread reader_;
};

}  // namespace

std::expected<std::unique_ptr<FileWatcher>, std::string> FileWatcher::create(std::shared_ptr<WatchQueue> queue) {
  int inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (inotify < 0) return std::unexpected(errno_text(errno));
  int wake = ::eventfd(0, EFD_CLOEXEC);
  if (wake < 0) {
    int error = errno;
    ::close(inotify);
    return std::unexpected(errno_text(error));
  }
  return std::make_unique<InotifyWatcher>(inotify, wake, std::move(queue));
}

}  // namespace zelvaro
