/*
 * Lets one copy per app id run: it holds an exclusive flock on a lock file for its whole life and
 * listens on a Unix socket beside it. A later start that cannot take the lock connects to that
 * socket, writes one message and exits. Both files sit in the directory that runtime_dir picks.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/env.h"
#include "shell/single_instance.h"

namespace zelvaro {

namespace {

std::string runtime_dir() {
  // Only a non-empty absolute XDG_RUNTIME_DIR is used; otherwise a per-user folder under /tmp,
  // which is reused if mkdir finds it already there.
  if (auto dir = env_var("XDG_RUNTIME_DIR"); dir && !dir->empty() && dir->front() == '/') return *dir;
  std::string fallback = "/tmp/zelvaro-" + std::to_string(::getuid());
  ::mkdir(fallback.c_str(), 0700);
  return fallback;
}

bool socket_address(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // The path must leave room for its terminating NUL.
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

void hand_over(const std::string& socket_path) {
  sockaddr_un addr;
  if (!socket_address(socket_path, addr)) return;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    static constexpr char message[] = "show\n";
    [[maybe_unused]] auto n = ::write(fd, message, sizeof message - 1);
  }
  ::close(fd);
}

}  // namespace

bool claim_single_instance(std::string_view app_id, std::function<void()> on_handover) {
  const std::string dir = runtime_dir();
  const std::string lock_path = dir + "/" + std::string(app_id) + ".lock";
  const std::string socket_path = dir + "/" + std::string(app_id) + ".sock";

  int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd < 0) return true;  // no place for a guard: run unguarded rather than not at all
  if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock_fd);
    hand_over(socket_path);
    return false;
  }
  // The lock stays held, through this descriptor, until the process ends.

  sockaddr_un addr;
  if (!socket_address(socket_path, addr)) return true;
  ::unlink(socket_path.c_str());
  int listen_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd < 0) return true;
  if (::bind(listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd, 4) != 0) {
    ::close(listen_fd);
    return true;
  }
  ::chmod(socket_path.c_str(), 0600);
  std::thread([listen_fd, on_handover = std::move(on_handover)] {
    for (;;) {
      int client = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        // Interrupted or aborted accepts are retried; any other error ends the thread, and later
        // hand-overs then go unanswered.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      char buffer[64];
      [[maybe_unused]] auto n = ::read(client, buffer, sizeof buffer);
      ::close(client);
      // The message content is ignored: each accepted connection calls on_handover once.
      on_handover();
    }
  }).detach();
  return true;
}

}  // namespace zelvaro
