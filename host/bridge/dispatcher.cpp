/*
 * Routes one call from the page to a command and back. dispatch_text turns serialised text into a
 * name and arguments. dispatch looks up the command, checks its arguments, and either runs it at
 * once or posts it to the task pool. run_guarded turns any exception into error text, so each path
 * replies exactly once, and answer_json shapes that reply for the page.
 */
#include "bridge/dispatcher.h"

#include <exception>
#include <memory>

namespace zelvaro {

namespace {

CommandResult run_guarded(const Command& command, const CommandArgs& args, Context& context) {
  try {
    return command.body(args, context);
  } catch (const std::exception& e) {
    // For example, a body throwing "boom" in command "throws" gives "throws bajarilmadi: boom".
    return std::unexpected(command.name + " bajarilmadi: " + e.what());
  } catch (...) {
    return std::unexpected(command.name + " bajarilmadi");
  }
}

}  // namespace

void Dispatcher::dispatch(std::string_view name, const json& args, Reply reply) {
  const Command* command = table_.find(name);
  if (command == nullptr) {
    reply(std::unexpected("noma'lum buyruq: " + std::string(name)));
    return;
  }
  auto checked = check_args(*command, args);
  if (!checked) {
    reply(std::unexpected(checked.error()));
    return;
  }
  if (command->runs_on == RunsOn::event_loop) {
    reply(run_guarded(*command, *checked, context_));
    return;
  }
  auto shared_args = std::make_shared<CommandArgs>(std::move(*checked));
  // The command pointer stays valid because the table is read-only once built; the context is
  // captured by reference, so it must outlive the task.
  pool_.post([command, shared_args, &context = context_, reply = std::move(reply)] {
    reply(run_guarded(*command, *shared_args, context));
  });
}

void Dispatcher::dispatch_text(std::string_view text, Reply reply) {
  // The size is checked before parsing, so oversized text is never parsed.
  if (text.size() > kMaxCallBytes) {
    reply(std::unexpected(std::string("so'rov juda katta")));
    return;
  }
  // With exceptions off, bad JSON or invalid UTF-8 comes back as a discarded value instead of
  // throwing.
  json call = json::parse(text, nullptr, false);
  if (call.is_discarded() || !call.is_object()) {
    reply(std::unexpected(std::string("buzilgan so'rov: JSON obyekt kutilgan edi")));
    return;
  }
  auto command = call.find("command");
  if (command == call.end() || !command->is_string()) {
    reply(std::unexpected(std::string("buzilgan so'rov: 'command' matn bo'lishi kerak")));
    return;
  }
  auto args = call.find("args");
  // A missing "args" becomes an empty object; a present value, even null or an array, goes to
  // check_args as it is.
  dispatch(command->get<std::string>(), args == call.end() ? json::object() : *args,
           std::move(reply));
}

json answer_json(const CommandResult& result) {
  json answer = json::object();
  if (result) {
    answer["ok"] = true;
    answer["value"] = *result;
  } else {
    answer["ok"] = false;
    answer["error"] = result.error();
  }
  return answer;
}

}  // namespace zelvaro
