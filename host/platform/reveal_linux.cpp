#include <string>

#include "platform/process.h"
#include "platform/reveal.h"

namespace zelvaro {

namespace {

// A file:// URI with every byte outside the unreserved set and '/' percent-encoded, so it
// cannot break out of the quoting of the D-Bus argument below.
std::string file_uri(const std::filesystem::path& file) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : file.native()) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~' || c == '/') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

}  // namespace

void reveal_in_file_manager(const std::filesystem::path& file) {
  // The file manager's ShowItems method when a session bus offers it, else the folder in
  // the default handler. Both paths travel as positional parameters, never as script text.
  static constexpr const char* script =
      "gdbus call --session --dest org.freedesktop.FileManager1 "
      "--object-path /org/freedesktop/FileManager1 "
      "--method org.freedesktop.FileManager1.ShowItems \"['$1']\" '' >/dev/null 2>&1 "
      "|| exec xdg-open \"$2\"";
  auto folder = file.parent_path();
  spawn_detached("/bin/sh", {"-c", script, "sh", file_uri(file),
                             folder.empty() ? std::string(".") : folder.native()});
}

}  // namespace zelvaro
