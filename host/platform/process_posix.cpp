/*
 * Runs child processes with posix_spawnp. run_process makes two close-on-exec pipes and spawns the
 * child with stdin from /dev/null and the pipes' write ends as stdout and stderr. It then closes
 * its own copies of the write ends, drains stderr on a helper thread, and reads stdout on the
 * calling thread, cutting it into lines for the callback. The exit status is collected only after
 * both streams reach end of file. spawn_detached sends both outputs to /dev/null and reaps the
 * child on a detached thread.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/process.h"

extern char** environ;

namespace zelvaro {

namespace {

// A move-only owner of a descriptor that is closed on reset or destruction.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      reset();
      fd = o.fd;
      o.fd = -1;
    }
    return *this;
  }
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// The pointers refer into program and args, so those must outlive the spawn call; program also
// serves as argv[0].
std::vector<char*> make_argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

struct SpawnActions {
  posix_spawn_file_actions_t actions;
  SpawnActions() { posix_spawn_file_actions_init(&actions); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

std::expected<pid_t, std::string> spawn(const std::string& program,
                                        const std::vector<std::string>& args, int out_fd,
                                        int err_fd) {
  SpawnActions fa;
  posix_spawn_file_actions_addopen(&fa.actions, 0, "/dev/null", O_RDONLY, 0);
  if (out_fd >= 0) {
    // dup2 clears close-on-exec on the new descriptor, so the child keeps the pipe even though it
    // was created O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&fa.actions, out_fd, 1);
  } else {
    posix_spawn_file_actions_addopen(&fa.actions, 1, "/dev/null", O_WRONLY, 0);
  }
  if (err_fd >= 0) {
    posix_spawn_file_actions_adddup2(&fa.actions, err_fd, 2);
  } else {
    posix_spawn_file_actions_addopen(&fa.actions, 2, "/dev/null", O_WRONLY, 0);
  }
  // The actions run in order, so the pipes are already on 1 and 2 when every descriptor from 3 up
  // is closed.
  posix_spawn_file_actions_addclosefrom_np(&fa.actions, 3);
  auto argv = make_argv(program, args);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, program.c_str(), &fa.actions, nullptr, argv.data(), environ);
  // posix_spawnp returns its error number rather than setting errno.
  if (rc != 0) return std::unexpected(std::string(std::strerror(rc)));
  return pid;
}

int wait_exit_code(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by signal 9 reports -9.
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return -1;
}

void read_all(int fd, std::string& into) {
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // End of file or any read error other than EINTR ends the drain.
      return;
    }
  }
}

}  // namespace

std::expected<ProcessOutput, std::string> run_process(const std::string& program,
                                                      const std::vector<std::string>& args,
                                                      const ProcessOptions& options) {
  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) return std::unexpected(std::string(std::strerror(errno)));
  Fd out_read(out_pipe[0]), out_write(out_pipe[1]);
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) return std::unexpected(std::string(std::strerror(errno)));
  Fd err_read(err_pipe[0]), err_write(err_pipe[1]);

  auto pid = spawn(program, args, out_write.fd, err_write.fd);
  if (!pid) return std::unexpected(pid.error());
  // While the parent keeps a write end open, its reads would never see end of file.
  out_write.reset();
  err_write.reset();

  ProcessOutput result;
  // Draining stderr alongside stdout keeps a child that fills its stderr pipe from blocking
  // forever. Only this thread touches result.err until the join.
  std::thread err_drain([&] { read_all(err_read.fd, result.err); });

  char buffer[8192];
  std::size_t line_start = 0;
  for (;;) {
    ssize_t n = ::read(out_read.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.out.append(buffer, static_cast<std::size_t>(n));
    if (!options.on_stdout_line) continue;
    // line_start marks the first byte not yet delivered. Example: chunks "ab\nc" and "d\n" deliver
    // "ab", leaving line_start at 3, and then "cd".
    for (std::size_t nl; (nl = result.out.find('\n', line_start)) != std::string::npos;) {
      options.on_stdout_line(std::string_view(result.out).substr(line_start, nl - line_start));
      line_start = nl + 1;
    }
  }
  // Text after the last line feed is delivered once end of file is reached.
  if (options.on_stdout_line && line_start < result.out.size()) {
    options.on_stdout_line(std::string_view(result.out).substr(line_start));
  }
  err_drain.join();
  result.exit_code = wait_exit_code(*pid);
  return result;
}

bool spawn_detached(const std::string& program, const std::vector<std::string>& args) {
  auto pid = spawn(program, args, -1, -1);
  if (!pid) return false;
  // The detached thread reaps the child so it does not stay a zombie.
  std::thread([p = *pid] { wait_exit_code(p); }).detach();
  return true;
}

}  // namespace zelvaro
