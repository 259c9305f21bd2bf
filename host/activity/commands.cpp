#include "activity/commands.h"

#include "activity/journal.h"

namespace zelvaro {

void register_activity_commands(CommandTable& table) {
  table.add({"list_activity",
             {{"project", ArgType::string, false}, {"limit", ArgType::non_negative_integer, false}},
             RunsOn::event_loop,
             [](const CommandArgs& args, Context&) -> CommandResult {
               return activity::list_activity(args.text("project"), args.count("limit"));
             }});
}

}  // namespace zelvaro
