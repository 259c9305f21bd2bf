#pragma once

#include "bridge/command.h"

namespace zelvaro {

// debug_log_path, read_debug_log, open_debug_log, log_frontend_error, report_page_alive.
void register_diag_commands(CommandTable& table);

}  // namespace zelvaro
