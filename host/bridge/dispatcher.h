#pragma once

#include <functional>
#include <string_view>

#include "bridge/command.h"
#include "bridge/context.h"
#include "bridge/task_pool.h"

namespace zelvaro {

// Largest serialised call the bridge accepts from a page.
inline constexpr std::size_t kMaxCallBytes = 8 * 1024 * 1024;

using Reply = std::function<void(const CommandResult&)>;

// Runs one call against the command table. Call from the front door's event-loop thread.
// `reply` is called exactly once: before dispatch returns for event-loop commands and for
// the bridge's own errors, from a pool thread when a task-pool command ends.
class Dispatcher {
 public:
  Dispatcher(const CommandTable& table, Context& context, TaskPool& pool)
      : table_(table), context_(context), pool_(pool) {}

  void dispatch(std::string_view name, const json& args, Reply reply);

  // Parses a serialised call {"command": NAME, "args": {...}} and dispatches it.
  void dispatch_text(std::string_view text, Reply reply);

 private:
  const CommandTable& table_;
  Context& context_;
  TaskPool& pool_;
};

// Turns an outcome into the answer line of the bridge: {"ok":true,"value":V} or
// {"ok":false,"error":"TEXT"}.
json answer_json(const CommandResult& result);

}  // namespace zelvaro
