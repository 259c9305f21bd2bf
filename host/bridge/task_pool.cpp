/*
 * Each worker thread sleeps on the shared queue's condition variable, takes the oldest task under
 * the mutex and runs it with the mutex released. post appends a task and wakes one worker, so
 * tasks start in posting order.
 */
#include "bridge/task_pool.h"

#include <memory>

namespace zelvaro {

TaskPool::TaskPool(unsigned workers) : queue_(std::make_shared<Queue>()) {
  for (unsigned i = 0; i < workers; ++i) {
    // The lambda holds its own copy of the shared_ptr, so the queue stays alive for the detached
    // workers even after the TaskPool object is destroyed.
    std::thread([queue = queue_] {
      for (;;) {
        std::function<void()> task;
        {
          std::unique_lock lock(queue->mutex);
          queue->ready.wait(lock, [&] { return !queue->tasks.empty(); });
          task = std::move(queue->tasks.front());
          queue->tasks.pop_front();
        }
        task();
      }
    }).detach();
  }
}

void TaskPool::post(std::function<void()> task) {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->tasks.push_back(std::move(task));
  }
  queue_->ready.notify_one();
}

}  // namespace zelvaro
