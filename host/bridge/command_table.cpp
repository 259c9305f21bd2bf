/*
 * Builds the one command table from the diagnostics registrations, then the shell's.
 */
#include "bridge/command.h"
#include "diag/commands.h"
#include "shell/commands.h"

namespace zelvaro {

CommandTable build_command_table() {
  CommandTable table;
  register_diag_commands(table);
  register_shell_commands(table);
  return table;
}

}  // namespace zelvaro
