/*
 * Test helpers: TempDir makes a unique temporary folder and deletes it later. ScopedAppData points
 * XDG_DATA_HOME and HOME into such a folder and puts the old values back afterwards. read_file and
 * write_file move whole files as bytes.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zelvaro::testing {

// A fresh temporary folder, removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvaro-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, which is why the pattern is a writable string.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Points the application-data directory at a temporary folder for the life of the object.
class ScopedAppData {
 public:
  // dir_ is declared before data_home_, so it is built first and this initializer can use its
  // path; the data and home folders themselves are not created.
  ScopedAppData() : data_home_(dir_.path() / "data") {
    save("XDG_DATA_HOME", old_xdg_, had_xdg_);
    save("HOME", old_home_, had_home_);
    ::setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    ::setenv("HOME", (dir_.path() / "home").c_str(), 1);
  }
  ~ScopedAppData() {
    restore("XDG_DATA_HOME", old_xdg_, had_xdg_);
    restore("HOME", old_home_, had_home_);
  }
  std::filesystem::path app_dir() const { return data_home_ / "com.orbanet.zelvaro"; }
  const std::filesystem::path& root() const { return dir_.path(); }

 private:
  static void save(const char* name, std::string& value, bool& had) {
    const char* v = std::getenv(name);
    // had tells an unset variable apart from an empty one, so restore can unset it again.
    had = v != nullptr;
    if (had) value = v;
  }
  static void restore(const char* name, const std::string& value, bool had) {
    if (had) ::setenv(name, value.c_str(), 1);
    else ::unsetenv(name);
  }
  TempDir dir_;
  std::filesystem::path data_home_;
  std::string old_xdg_, old_home_;
  bool had_xdg_ = false, had_home_ = false;
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace zelvaro::testing
