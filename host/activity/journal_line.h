#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelvaro::activity {

// One journal line's text fields as they stand in the line: the bytes between the quotes,
// escapes not yet decoded. Views point into the line.
struct RawEntry {
  enum Field : std::uint8_t { ts, project, title, summary, kind, status, field_count };
  std::string_view text[field_count];
  std::uint8_t present = 0;  // bit per Field
  std::uint8_t escaped = 0;  // bit per Field: holds a backslash escape
  bool has(Field f) const { return (present >> f) & 1U; }
  bool is_escaped(Field f) const { return (escaped >> f) & 1U; }
};

// Parses one trimmed journal line strictly: exactly one JSON object and nothing after it;
// "ts", "project" and "title" present; each listed key at most once; every listed key a
// string, except "machine", which may also be null (its value is not kept). Keys not listed
// may hold any JSON value. Bytes that are not UTF-8 inside a string refuse the line, so a
// line that is accepted is valid UTF-8 throughout.
bool parse_entry_line(std::string_view line, RawEntry& entry);

// Decodes the escapes of a string body that parse_entry_line accepted.
std::string decode_json_string(std::string_view body);
// The same, appended to `out`.
void decode_json_string(std::string_view body, std::string& out);

}  // namespace zelvaro::activity
