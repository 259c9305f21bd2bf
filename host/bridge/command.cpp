/*
 * Checks a call's arguments against the command's declared specs, and keeps the registered
 * commands by name. check_args validates a JSON argument object spec by spec and builds a
 * CommandArgs holding only the declared keys that passed. CommandArgs's getters then read those
 * values without checking again. CommandTable rejects a second command with the same name.
 */
#include "bridge/command.h"

#include <stdexcept>

namespace zelvaro {

namespace {

// The type wording used in check_args's error text.
const char* type_word(ArgType type) {
  switch (type) {
    case ArgType::string:
      return "matn (string)";
    case ArgType::non_negative_integer:
      return "manfiy bo'lmagan butun son";
    case ArgType::boolean:
      return "mantiqiy qiymat (boolean)";
  }
  return "?";
}

bool has_type(const json& value, ArgType type) {
  switch (type) {
    case ArgType::string:
      return value.is_string();
    case ArgType::non_negative_integer:
      // Unsigned values pass at once, and signed ones must be at least zero; floating-point values
      // such as 1.5 fail.
      if (value.is_number_unsigned()) return true;
      if (value.is_number_integer()) return value.get<std::int64_t>() >= 0;
      return false;
    case ArgType::boolean:
      return value.is_boolean();
  }
  return false;
}

}  // namespace

std::optional<std::string> CommandArgs::text(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // Only keys admitted by check_args are stored, already of the declared type; an optional key
  // that was absent or null gives nullopt.
  return it->get<std::string>();
}

std::optional<std::uint64_t> CommandArgs::count(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->get<std::uint64_t>();
}

std::optional<bool> CommandArgs::flag(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->get<bool>();
}

void CommandTable::add(Command command) {
  auto name = command.name;
  // The name is copied first because the command is moved into the map; registering a name twice
  // throws.
  if (!commands_.emplace(name, std::move(command)).second) {
    throw std::logic_error("command registered twice: " + name);
  }
}

const Command* CommandTable::find(std::string_view name) const {
  auto it = commands_.find(name);
  // The pointer lasts as long as the table, since map entries do not move and the table is not
  // changed after start-up.
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> out;
  // Names come out in the map's sorted order.
  for (const auto& [name, command] : commands_) out.push_back(name);
  return out;
}

std::expected<CommandArgs, std::string> check_args(const Command& command, const json& args) {
  // null stands for no arguments at all, so then only required keys can fail.
  if (!args.is_object() && !args.is_null()) {
    return std::unexpected(command.name + ": argumentlar JSON obyekt bo'lishi kerak");
  }
  json checked = json::object();
  for (const auto& spec : command.args) {
    const json* value = nullptr;
    if (args.is_object()) {
      auto it = args.find(spec.key);
      if (it != args.end()) value = &*it;
    }
    // An explicit null is treated like an absent key.
    if (value == nullptr || value->is_null()) {
      if (spec.required) {
        return std::unexpected(command.name + ": majburiy '" + spec.key + "' argumenti berilmagan");
      }
      continue;
    }
    if (!has_type(*value, spec.type)) {
      return std::unexpected(command.name + ": '" + spec.key + "' argumenti " +
                             type_word(spec.type) + " bo'lishi kerak");
    }
    // Undeclared keys are never copied, so they are dropped; the first failing spec, in
    // declaration order, decides the error.
    checked[spec.key] = *value;
  }
  return CommandArgs(std::move(checked));
}

}  // namespace zelvaro
