/*
 * Keeps the diagnostic log file in the application-data directory and provides the bodies of the
 * debug-log commands. append_log timestamps each message with format_log_line and appends it with
 * a single-open, loop-until-written sequence. Reads return the whole file, or the marker plus its
 * tail when it exceeds kLogTailBytes. quoted_log_form escapes text for inclusion in log lines.
 */
#include "diag/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/paths.h"
#include "platform/reveal.h"
#include "platform/text.h"
#include "shell/app_dirs.h"
#include "shell/identity.h"

namespace zelvaro {

namespace fs = std::filesystem;

// Negative times clamp to 0, so -5 yields "[0] [host v1.6.1] ...". The message is not escaped, and
// embedded newlines are kept as they are.
std::string format_log_line(std::int64_t seconds, std::string_view message) {
  if (seconds < 0) seconds = 0;
  std::string line = "[" + std::to_string(seconds) + "] [" + kHostTag + " v" + kVersion + "] ";
  line.append(message);
  line += '\n';
  return line;
}

std::expected<fs::path, std::string> log_file_path() {
  auto dir = app_data_dir();
  if (!dir) return std::unexpected(dir.error());
  return *dir / "scan-debug.log";
}

// A missing directory, a failed open or a failed write each drop the line without a report.
void append_log(std::string_view message) {
  auto path = log_file_path();
  if (!path) return;
  auto now = std::chrono::system_clock::now().time_since_epoch();
  std::string line =
      format_log_line(std::chrono::duration_cast<std::chrono::seconds>(now).count(), message);
  // One O_APPEND write per line: lines from different threads and processes never overlap.
  int fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < line.size()) {
    ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    // A failed or zero-byte write stops the loop, so the file may keep only part of the line.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// At kLogTailBytes or less the text comes back unchanged. One byte more gives the marker line plus
// utf8_tail's last bytes, which are fewer when the cut would split a character.
std::string log_tail(std::string_view text) {
  if (text.size() <= kLogTailBytes) return std::string(text);
  std::string out = "…(qisqartirildi)…\n";
  out.append(utf8_tail(text, kLogTailBytes));
  return out;
}

std::expected<std::string, std::string> debug_log_path_text() {
  auto path = log_file_path();
  if (!path) return std::unexpected(path.error());
  return display_path(*path);
}

// A log that does not exist yet, or a failed stat, reads as an empty string rather than an error.
// Text that is not valid UTF-8 is an error instead of being passed to the page.
std::expected<std::string, std::string> read_debug_log() {
  auto path = log_file_path();
  if (!path) return std::unexpected(path.error());
  std::error_code ec;
  auto status = fs::status(*path, ec);
  if (ec || !fs::exists(status)) return std::string();
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream buffer;
  if (!in || !(buffer << in.rdbuf())) {
    return std::unexpected("log o'qилмади: " + std::error_code(errno, std::generic_category()).message());
  }
  std::string text = std::move(buffer).str();
  if (!is_valid_utf8(text)) return std::unexpected(std::string("log o'qилмади: fayl UTF-8 matn emas"));
  return log_tail(text);
}

std::expected<void, std::string> open_debug_log() {
  auto path = log_file_path();
  if (!path) return std::unexpected(path.error());
  reveal_in_file_manager(*path);
  return {};
}

std::string quoted_log_form(std::string_view text) {
  std::string out = "\"";
  // Walk code points so that printable non-ASCII text stays as it is.
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\': out += "\\\\"; ++i; continue;
      case '"': out += "\\\""; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\0': out += "\\0"; ++i; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u{%x}", c);
      out += buf;
      ++i;
      continue;
    }
    // The sequence length comes from the lead byte and is shortened at the end of the text. A
    // stray continuation byte such as 0x85 gets length 2, fails validation and becomes one U+FFFD;
    // scanning then resumes at the next byte.
    std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (i + len > text.size()) len = text.size() - i;
    std::string_view seq = text.substr(i, len);
    if (len == 2 && is_valid_utf8(seq)) {
      // C1 control characters U+0080..U+009F are not printable.
      unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(seq[1]) & 0x3F);
      if (cp < 0xA0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "\\u{%x}", cp);
        out += buf;
        i += 2;
        continue;
      }
    }
    if (is_valid_utf8(seq)) {
      out.append(seq);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  out += '"';
  return out;
}

}  // namespace zelvaro
