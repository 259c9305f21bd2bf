#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace zelvaro {

// An exclusive lock on a lock file, shared by every thread and process of this user that
// locks the same file; held until the object is destroyed or the process ends. Any thread.
class FileLock {
 public:
  // Creates the file if needed and waits, without a time limit, until the lock is granted.
  static std::expected<FileLock, std::string> acquire(const std::filesystem::path& path);

  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace zelvaro
