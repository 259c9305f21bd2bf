/*
 * Replaces a file's content through a temporary file named after the path with ".tmp-" and six
 * random characters. The bytes are written in a loop, fsync'd and closed, then renamed over the
 * path. On any failure, fail() closes the descriptor if it is still open and removes the temporary
 * file.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_write.h"

namespace zelvaro {

namespace fs = std::filesystem;

namespace {

std::string system_text(int error) {
  return std::strerror(error);
}

}  // namespace

std::expected<void, std::string> replace_file_contents(const fs::path& path,
                                                       std::string_view bytes) {
  std::string temp = path.string() + ".tmp-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return std::unexpected(system_text(errno));
  auto fail = [&](int error) -> std::expected<void, std::string> {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return std::unexpected(system_text(error));
  };
  ::fchmod(fd, 0644);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write counts as EIO, so the loop cannot spin forever.
    if (n <= 0) return fail(n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  int closed = ::close(fd);
  // fd is cleared before the close result is checked, so fail() does not close it a second time.
  fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  return {};
}

}  // namespace zelvaro
