#pragma once

#include "bridge/command.h"

namespace zelvaro {

// list_activity, install_hook, uninstall_hook, hook_status and sync_activity.
void register_activity_commands(CommandTable& table);

}  // namespace zelvaro
