#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/json.h"

namespace zelvaro {

struct Context;

enum class RunsOn { event_loop, task_pool };
enum class ArgType { string, non_negative_integer, boolean };

struct ArgSpec {
  std::string key;
  ArgType type;
  bool required;
};

using CommandResult = std::expected<json, std::string>;

// Arguments after the dispatcher's checks: every required key is present and every present
// key has its declared type. Optional keys that were absent or null are simply missing.
class CommandArgs {
 public:
  explicit CommandArgs(json values) : values_(std::move(values)) {}
  std::optional<std::string> text(std::string_view key) const;
  std::optional<std::uint64_t> count(std::string_view key) const;
  std::optional<bool> flag(std::string_view key) const;

 private:
  json values_;
};

using CommandBody = std::function<CommandResult(const CommandArgs&, Context&)>;

struct Command {
  std::string name;
  std::vector<ArgSpec> args;
  RunsOn runs_on = RunsOn::event_loop;
  CommandBody body;
};

// Filled once at start-up on the main thread, read-only afterwards.
class CommandTable {
 public:
  void add(Command command);
  const Command* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

// Checks `args` against the command's declared arguments. Returns the checked arguments or
// the bridge's own error text naming the command and the key.
std::expected<CommandArgs, std::string> check_args(const Command& command, const json& args);

// Every application command and the shell's own operations, as registered by each area.
CommandTable build_command_table();

}  // namespace zelvaro
