/*
 * Registers five diagnostic commands, all to run on the event loop. Each body forwards to a diag
 * function, passes a failed result on as std::unexpected with its message, and returns the path or
 * log text as a JSON string, or null when there is no value.
 */
#include "diag/commands.h"

#include "bridge/context.h"
#include "diag/log.h"
#include "diag/page_diag.h"

namespace zelvaro {

void register_diag_commands(CommandTable& table) {
  table.add({"debug_log_path", {}, RunsOn::event_loop,
             [](const CommandArgs&, Context&) -> CommandResult {
               auto path = debug_log_path_text();
               if (!path) return std::unexpected(path.error());
               return json(*path);
             }});
  table.add({"read_debug_log", {}, RunsOn::event_loop,
             [](const CommandArgs&, Context&) -> CommandResult {
               auto text = read_debug_log();
               if (!text) return std::unexpected(text.error());
               return json(*text);
             }});
  table.add({"open_debug_log", {}, RunsOn::event_loop,
             [](const CommandArgs&, Context&) -> CommandResult {
               auto opened = open_debug_log();
               if (!opened) return std::unexpected(opened.error());
               return json(nullptr);
             }});
  table.add({"log_frontend_error",
             {{"message", ArgType::string, true}},
             RunsOn::event_loop,
             [](const CommandArgs& args, Context&) -> CommandResult {
               auto logged = log_frontend_error(*args.text("message"));
               if (!logged) return std::unexpected(logged.error());
               return json(nullptr);
             }});
  // The context's page flags are passed in, so the signals a page reports here are the same ones
  // the page watchdog later reads through any_signal.
  table.add({"report_page_alive",
             {{"stage", ArgType::string, true}, {"detail", ArgType::string, true}},
             RunsOn::event_loop,
             [](const CommandArgs& args, Context& context) -> CommandResult {
               report_page_alive(context.page_flags, *args.text("stage"), *args.text("detail"));
               return json(nullptr);
             }});
}

}  // namespace zelvaro
