/*
 * Registers the two shell commands in the command table. Each comes with its argument schema, the
 * event loop as its thread, and a handler that calls the shell services held in the context.
 * Results are JSON values, and failures carry an error text.
 */
#include "shell/commands.h"

#include "bridge/context.h"
#include "platform/text.h"
#include "shell/identity.h"

namespace zelvaro {

void register_shell_commands(CommandTable& table) {
  table.add({"dialog:open",
             {{"directory", ArgType::boolean, false},
              {"multiple", ArgType::boolean, false},
              {"title", ArgType::string, false}},
             RunsOn::event_loop,
             [](const CommandArgs& args, Context& context) -> CommandResult {
               // Only a single-folder picker is offered. directory must be true and multiple
               // false, so a call that omits directory is also rejected.
               if (!args.flag("directory").value_or(false) || args.flag("multiple").value_or(false)) {
                 return std::unexpected(std::string("dialog:open: faqat bitta papka tanlash mumkin"));
               }
               auto chosen = context.shell.pick_folder(args.text("title").value_or(""));
               // A cancelled picker answers null, not an error.
               if (!chosen) return json(nullptr);
               if (!is_valid_utf8(*chosen)) {
                 return std::unexpected(std::string("tanlangan papka nomi UTF-8 matn emas"));
               }
               return json(*chosen);
             }});
  table.add({"dialog:message",
             {{"message", ArgType::string, true},
              {"title", ArgType::string, false},
              {"kind", ArgType::string, false}},
             RunsOn::event_loop,
             [](const CommandArgs& args, Context& context) -> CommandResult {
               auto kind_text = args.text("kind").value_or("info");
               // Any kind other than error or warning, including a misspelled one, falls back to
               // info.
               MessageKind kind = kind_text == "error"     ? MessageKind::error
                                  : kind_text == "warning" ? MessageKind::warning
                                                           : MessageKind::info;
               // The dereference assumes message is present; it is the one argument marked true in
               // its schema.
               context.shell.show_message(args.text("title").value_or(kDisplayName),
                                          *args.text("message"), kind);
               return json(nullptr);
             }});
}

}  // namespace zelvaro
