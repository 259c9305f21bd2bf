#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvaro {

struct ProcessOptions {
  // Called on the calling thread for each line of standard output as it arrives, without
  // its line feed (a final carriage return is kept).
  std::function<void(std::string_view line)> on_stdout_line;
};

struct ProcessOutput {
  int exit_code = 0;  // the exit status, or minus the signal number when killed by one
  std::string out;    // all of standard output
  std::string err;    // all of standard error, drained on a thread of its own
};

// Starts `program` (searched on PATH when it has no slash) with separate arguments, standard
// input from /dev/null and both outputs captured, and waits for it. No other descriptor of
// the host is inherited. Fails with the system's description when it cannot be started.
std::expected<ProcessOutput, std::string> run_process(const std::string& program,
                                                      const std::vector<std::string>& args,
                                                      const ProcessOptions& options = {});

// Starts a program and does not wait for it; false when it could not be started.
bool spawn_detached(const std::string& program, const std::vector<std::string>& args);

}  // namespace zelvaro
