#pragma once

namespace zelvaro {

// Runs in the main frame before any page script: reports "init" and every uncaught error
// or failed resource through report_page_alive. It never throws.
extern const char* const kProbeScript;

}  // namespace zelvaro
