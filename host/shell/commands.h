#pragma once

#include "bridge/command.h"

namespace zelvaro {

// The shell's own operations, under names that cannot collide with application commands:
// "dialog:open" (folder picker) and "dialog:message" (message box).
void register_shell_commands(CommandTable& table);

}  // namespace zelvaro
