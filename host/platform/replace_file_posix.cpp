/*
 * Replaces a file's content atomically: a symbolic link is resolved to its target, a hidden
 * temporary file is created beside the target, and the target's permission bits are copied onto
 * it. The text is then written, fsync'd and closed, and the temporary file is renamed over the
 * target. Each failure removes the temporary file and returns the system's message.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/replace_file.h"

namespace zelvaro {

namespace fs = std::filesystem;

namespace {

std::string errno_text() { return std::error_code(errno, std::generic_category()).message(); }

}  // namespace

std::expected<void, std::string> replace_file_contents(const fs::path& path, std::string_view text) {
  fs::path target = path;
  std::error_code ec;
  // An error while testing the path leaves it treated as a plain file.
  if (fs::is_symlink(path, ec)) {
    auto resolved = fs::canonical(path, ec);
    if (ec) return std::unexpected(ec.message());
    target = resolved;
  }
  // Example: /a/b.txt is written through /a/.b.txt.XXXXXX, with mkostemp replacing the X
  // characters.
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return std::unexpected(errno_text());
  auto fail = [&](std::string message) -> std::expected<void, std::string> {
    ::close(fd);
    ::unlink(temp.c_str());
    return std::unexpected(std::move(message));
  };
  struct stat old {};
  // When the target does not exist yet, stat fails and the temporary file keeps the mode mkostemp
  // gave it.
  if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno_text());
  for (std::size_t done = 0; done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno_text());
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno_text());
  if (::close(fd) != 0) {
    // The message is taken before unlink, which may change errno; the descriptor is not closed
    // again.
    std::string message = errno_text();
    ::unlink(temp.c_str());
    return std::unexpected(message);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    std::string message = errno_text();
    ::unlink(temp.c_str());
    return std::unexpected(message);
  }
  return {};
}

}  // namespace zelvaro
