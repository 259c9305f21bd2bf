/*
 * Registers the activity commands in a command table, each with its argument schema, the thread it
 * runs on and a body. Each body calls the journal, the hook installer or the sync code and turns
 * the outcome into a CommandResult.
 */
#include "activity/commands.h"

#include "activity/hook_installer.h"
#include "activity/journal.h"
#include "activity/sync.h"
#include "bridge/context.h"

namespace zelvaro {

void register_activity_commands(CommandTable& table) {
  table.add({"list_activity",
             {{"project", ArgType::string, false}, {"limit", ArgType::non_negative_integer, false}},
             RunsOn::event_loop,
             [](const CommandArgs& args, Context&) -> CommandResult {
               return activity::list_activity(args.text("project"), args.count("limit"));
             }});
  // Adapts an expected text result: the error text passes through as the command error, and
  // success text becomes a JSON string.
  auto text_result = [](std::expected<std::string, std::string> result) -> CommandResult {
    if (!result) return std::unexpected(result.error());
    return json(*result);
  };
  table.add({"install_hook", {}, RunsOn::event_loop,
             [text_result](const CommandArgs&, Context&) { return text_result(activity::install_hook()); }});
  table.add({"uninstall_hook", {}, RunsOn::event_loop,
             [text_result](const CommandArgs&, Context&) { return text_result(activity::uninstall_hook()); }});
  // Runs on the task pool. An exception from the sync becomes an error with a prefix, and no event
  // is sent. Otherwise "activity-changed" is emitted even when the sync returned an error, and a
  // throwing emit is swallowed so the sync outcome still reaches the caller.
  table.add({"sync_activity", {}, RunsOn::task_pool, [](const CommandArgs&, Context& context) -> CommandResult {
               std::expected<std::string, std::string> result;
               try {
                 result = activity::run_activity_sync();
               } catch (const std::exception& e) {
                 return std::unexpected(std::string("sync vazifаси: ") + e.what());
               }
               try {
                 context.events.emit("activity-changed", nullptr);
               } catch (...) {
               }
               if (!result) return std::unexpected(result.error());
               return json(*result);
             }});
  table.add({"hook_status", {}, RunsOn::event_loop,
             [](const CommandArgs&, Context&) -> CommandResult { return activity::hook_status(); }});
}

}  // namespace zelvaro
