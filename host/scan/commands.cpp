/*
 * Registers the four scan commands, none of which takes arguments. run_scan goes to the task pool
 * because it waits for the scanner process to finish; the other three only touch the cache file
 * and run on the event loop.
 */
#include "scan/commands.h"

#include "bridge/context.h"
#include "scan/projects_cache.h"
#include "scan/scan_runner.h"

namespace zelvaro {

void register_scan_commands(CommandTable& table) {
  table.add({"run_scan",
             {},
             RunsOn::task_pool,
             [](const CommandArgs&, Context& context) -> CommandResult {
               auto result = run_scan(context.events);
               // Error texts pass through unchanged as the command's failure; success answers with
               // JSON.
               if (!result) return std::unexpected(result.error());
               return scan_result_json(*result);
             }});
  table.add(
      {"read_projects", {}, RunsOn::event_loop, [](const CommandArgs&, Context&) -> CommandResult {
         return read_projects();
       }});
  table.add({"scan_cache_exists",
             {},
             RunsOn::event_loop,
             [](const CommandArgs&, Context&) -> CommandResult {
               auto exists = scan_cache_exists();
               if (!exists) return std::unexpected(exists.error());
               return json(*exists);
             }});
  table.add(
      {"clear_cache", {}, RunsOn::event_loop, [](const CommandArgs&, Context&) -> CommandResult {
         auto cleared = clear_cache();
         if (!cleared) return std::unexpected(cleared.error());
         // A cleared or already missing cache answers JSON null.
         return json(nullptr);
       }});
}

}  // namespace zelvaro
