/*
 * Adds the two settings commands to the command table, both run on the event loop. get_settings
 * answers the resolved settings as JSON. set_projects_root normalises and stores "root" and
 * replies with what was stored.
 */
#include "settings/commands.h"

#include "bridge/context.h"
#include "settings/settings_store.h"

namespace zelvaro {

void register_settings_commands(CommandTable& table) {
  table.add(
      {"get_settings", {}, RunsOn::event_loop, [](const CommandArgs&, Context&) -> CommandResult {
         return settings_json(get_settings());
       }});
  table.add({"set_projects_root",
             {{"root", ArgType::string, true}},
             RunsOn::event_loop,
             [](const CommandArgs& args, Context&) -> CommandResult {
               auto stored = set_projects_root(*args.text("root"));
               // A save error becomes the command's failure. On success the reply holds the
               // normalised root, not the text as sent.
               if (!stored) return std::unexpected(stored.error());
               return settings_json(*stored);
             }});
}

}  // namespace zelvaro
