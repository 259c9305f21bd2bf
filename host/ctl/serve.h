#pragma once

#include <cstdint>

namespace zelvaro::ctl {

// Runs the whole host behind a loopback HTTP server until the process is stopped. Prints
// the page's address (with its secret) as the first line of standard output.
int serve(std::uint16_t port);

}  // namespace zelvaro::ctl
