#pragma once

#include "bridge/command.h"

namespace zelvaro {

// run_scan, read_projects, scan_cache_exists, clear_cache.
void register_scan_commands(CommandTable& table);

}  // namespace zelvaro
