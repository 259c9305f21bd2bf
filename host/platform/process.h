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

// A started program whose outputs the caller reads itself, for long runs whose output is
// handled while it arrives. Standard input is /dev/null, both outputs are pipes, and no other
// descriptor of the host is inherited. Standard output and standard error may each be read
// on a thread of its own; everything else from the thread that owns the object.
class ChildProcess {
 public:
  // Fails with the system's description when the program cannot be started.
  static std::expected<ChildProcess, std::string> start(const std::string& program,
                                                        const std::vector<std::string>& args);
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  // Closes the pipes; a process that was not waited for is reaped if it has already ended.
  ~ChildProcess();

  // The count of bytes read into `buffer`, 0 at the end of the output, or the system's
  // description of a read error.
  std::expected<std::size_t, std::string> read_stdout(char* buffer, std::size_t size);
  std::expected<std::size_t, std::string> read_stderr(char* buffer, std::size_t size);
  // Closes the host's end of standard output; the program's later writes there fail.
  void close_stdout();
  // Waits without a time limit; the exit status, or minus the signal number when killed.
  std::expected<int, std::string> wait();

 private:
  ChildProcess(int pid, int out_fd, int err_fd) : pid_(pid), out_fd_(out_fd), err_fd_(err_fd) {}
  int pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
};

// Starts a program and does not wait for it; false when it could not be started.
bool spawn_detached(const std::string& program, const std::vector<std::string>& args);

}  // namespace zelvaro
