#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zelvaro {

// A fixed set of worker threads for blocking work (scans, synchronisation). Tasks may be
// posted from any thread. The workers are detached: the process may end while a task runs.
class TaskPool {
 public:
  explicit TaskPool(unsigned workers = 4);
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  void post(std::function<void()> task);

 private:
  struct Queue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> tasks;
  };
  std::shared_ptr<Queue> queue_;
};

}  // namespace zelvaro
