/*
 * Helpers for activity tests that change the process environment for a scope and call commands
 * through the real dispatcher. A test names a command and blocks until the dispatcher's callback
 * fulfils a promise. Meanwhile, events the command emits collect in a mutex-guarded list together
 * with their arrival times. Environment changes are undone in reverse order when the overriding
 * object is destroyed, so repeated overrides of one name end with its original value.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/json.h"

namespace zelvaro::testing {

// Sets or unsets environment variables for the life of the object.
class EnvOverrides {
 public:
  EnvOverrides() = default;
  EnvOverrides(const EnvOverrides&) = delete;
  EnvOverrides& operator=(const EnvOverrides&) = delete;
  // Reverse order restores the earliest saved value last. Example: HOME starts as "/h", then
  // set("HOME", "a") and set("HOME", "b") save "/h" and then "a"; the destructor applies "a" first
  // and "/h" last.
  ~EnvOverrides() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }
  void set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    // The old value is saved before the change; an unset variable is recorded as nullopt, so the
    // destructor unsets it again.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A table from tests/vectors.
inline json read_vectors(const std::string& name) {
  std::ifstream in(std::filesystem::path(ZELVARO_SOURCE_DIR) / "tests" / "vectors" / name);
  return json::parse(in);
}

}  // namespace zelvaro::testing

#include <future>
#include <mutex>

#include "bridge/context.h"
#include "bridge/dispatcher.h"
#include "bridge/task_pool.h"

namespace zelvaro::testing {

// Records every emitted event with the moment it arrived. Any thread.
class RecordingSink final : public EventSink {
 public:
  void emit(std::string_view event, const json& payload) override {
    std::lock_guard lock(mutex_);
    events_.push_back({std::string(event), payload, std::chrono::steady_clock::now()});
  }
  struct Event {
    std::string name;
    json payload;
    std::chrono::steady_clock::time_point at;
  };
  // Returns a copy, so callers read the events without holding the lock.
  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

class NoShell final : public ShellServices {
 public:
  bool reload_main_window() override { return false; }
  void show_message(std::string_view, std::string_view, MessageKind) override {}
  std::optional<std::string> pick_folder(std::string_view) override { return std::nullopt; }
};

// The real command table and dispatcher, for calling commands as the page does.
class Bridge {
 public:
  // Members are initialised in declaration order: the sink, shell_, flags_, pool_ and table_ all
  // exist before context_ and dispatcher_ take references to them.
  Bridge() : table_(build_command_table()), context_{sink, shell_, flags_}, dispatcher_(table_, context_, pool_) {}
  CommandResult call(std::string_view command, const json& args = json::object()) {
    // The promise sits behind a shared_ptr so the callback's capture stays copyable while every
    // copy fulfils the same promise.
    auto answer = std::make_shared<std::promise<CommandResult>>();
    auto done = answer->get_future();
    dispatcher_.dispatch(command, args, [answer](const CommandResult& result) { answer->set_value(result); });
    return done.get();
  }
  RecordingSink sink;

 private:
  NoShell shell_;
  PageFlags flags_;
  TaskPool pool_{1};
  CommandTable table_;
  Context context_;
  Dispatcher dispatcher_;
};

}  // namespace zelvaro::testing
