#include "activity/commands.h"
#include "bridge/command.h"
#include "diag/commands.h"
#include "scan/commands.h"
#include "settings/commands.h"
#include "shell/commands.h"

namespace zelvaro {

CommandTable build_command_table() {
  CommandTable table;
  register_diag_commands(table);
  register_shell_commands(table);
  register_settings_commands(table);
  register_scan_commands(table);
  register_activity_commands(table);
  return table;
}

}  // namespace zelvaro
