#pragma once

#include "bridge/command.h"

namespace zelvaro {

// get_settings, set_projects_root.
void register_settings_commands(CommandTable& table);

}  // namespace zelvaro
