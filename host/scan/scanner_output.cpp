/*
 * Reads two kinds of scanner output. A progress line such as "[12/148] ✓ web-shop 2.1s" becomes a
 * ScanProgress, and scan_progress_json turns that into a three-member JSON object. A block of
 * standard-error text is reduced to one line of detail. The helpers in the anonymous namespace
 * parse the counter numbers, lower-case ASCII and test for error words, while platform/text
 * supplies Unicode white space and UTF-8 decoding.
 */
#include "scan/scanner_output.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"

namespace zelvaro {

namespace {

// Matched as its UTF-8 byte sequence, so removing one mark removes kCheckMark.size() bytes.
constexpr std::string_view kCheckMark = "\u2713";

// An unsigned 32-bit decimal number with an optional leading "+", white space around it.
std::optional<std::uint32_t> counter_number(std::string_view text) {
  // Trimming happens before the sign goes, so "+ 7" fails: once "+" is removed, the blank is not a
  // digit. "++1" fails the same way.
  text = trim_unicode_space(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  // A bare "+" or blank text has no digits, so "[/5]" and "[+/5]" give nothing.
  if (text.empty()) return std::nullopt;
  // The value is held in 64 bits and checked after every digit, so it cannot wrap. "4294967296"
  // passes the limit on its last digit and is refused. Leading zeros are fine: "007" gives 7.
  std::uint64_t value = 0;
  for (char c : text) {
    // Only ASCII digits pass. Arabic-Indic digits, "-" and inner blanks all end in nothing.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// Only A–Z change; UTF-8 multi-byte sequences pass through untouched, so the word test ignores
// case for ASCII letters only.
std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// "XATO" is looked for in the original text, so only the capital form counts. The listed words
// match in any ASCII case anywhere in the line: "ENOENT: no such file" hits "enoent".
bool reads_like_error(std::string_view line) {
  if (line.find("XATO") != line.npos) return true;
  std::string lower = ascii_lower(line);
  for (std::string_view word : {"error", "enoent", "cannot", "not found", "permission", "spawn"}) {
    if (lower.find(word) != lower.npos) return true;
  }
  return false;
}

}  // namespace

json scan_progress_json(const ScanProgress& progress) {
  // The test expects the members in the order current, total, name, which is the order they are
  // set here.
  json value = json::object();
  value["current"] = progress.current;
  value["total"] = progress.total;
  value["name"] = progress.name;
  return value;
}

// Only leading white space is skipped, so "x [1/5] y" fails. The counter ends at the first "]", so
// in "[1/2] a]b" the later bracket stays in the name.
std::optional<ScanProgress> parse_progress_line(std::string_view line) {
  std::string_view rest = trim_unicode_space_start(line);
  if (!rest.starts_with('[')) return std::nullopt;
  rest.remove_prefix(1);
  auto close = rest.find(']');
  if (close == rest.npos) return std::nullopt;
  std::string_view counter = rest.substr(0, close);
  // Only the first slash splits, so "[1/2/3]" hands "2/3" to counter_number, which refuses it.
  auto slash = counter.find('/');
  if (slash == counter.npos) return std::nullopt;
  auto current = counter_number(counter.substr(0, slash));
  auto total = counter_number(counter.substr(slash + 1));
  if (!current || !total) return std::nullopt;

  // Marks are stripped only while they follow one another directly. In "✓ ✓ spaced" the blank
  // stops the stripping, and the second mark becomes the name.
  std::string_view tail = trim_unicode_space_start(rest.substr(close + 1));
  while (tail.starts_with(kCheckMark)) tail.remove_prefix(kCheckMark.size());
  tail = trim_unicode_space_start(tail);
  // The name ends at the first Unicode white-space code point, found by decoding one UTF-8
  // sequence at a time, so a tab, "\r" or U+2003 ends it. An empty tail gives an empty name.
  std::size_t end = 0;
  while (end < tail.size()) {
    auto [c, len] = decode_utf8_at(tail, end);
    if (is_unicode_space(c)) break;
    end += len;
  }
  // current and total are never compared, so "[9/3]" is accepted.
  return ScanProgress{*current, *total, std::string(tail.substr(0, end))};
}

std::string scan_error_detail(std::string_view stderr_text) {
  std::vector<std::string_view> lines;
  while (!stderr_text.empty()) {
    auto feed = stderr_text.find('\n');
    std::string_view line = stderr_text.substr(0, feed);
    stderr_text = feed == stderr_text.npos ? std::string_view() : stderr_text.substr(feed + 1);
    line = trim_unicode_space_end(line);  // also drops the carriage return before the feed
    if (line.empty()) continue;
    // Leading blanks are ignored only for this banner test; the kept line retains them, and they
    // show when lines are joined.
    if (trim_unicode_space_start(line).starts_with("Node.js v")) continue;
    lines.push_back(line);
  }
  // The search runs from the last line back, so the latest match wins: "Cannot find module"
  // followed by "spawn git ENOENT" gives the second line, trimmed on both sides.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (reads_like_error(*it)) return std::string(trim_unicode_space(*it));
  }
  // Reached only for empty input or input made only of blank and banner lines.
  if (lines.empty()) return "skaner stderr'га hech narsa yozmади";
  std::string detail;
  // Joins at most the last four kept lines with " · " padded by two spaces on each side. For "one"
  // to "six" the result is "three  ·  four  ·  five  ·  six".
  for (std::size_t i = lines.size() > 4 ? lines.size() - 4 : 0; i < lines.size(); ++i) {
    if (!detail.empty()) detail += "  \u00B7  ";
    detail += lines[i];
  }
  return detail;
}

}  // namespace zelvaro
