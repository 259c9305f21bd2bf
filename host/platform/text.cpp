/*
 * Validates, repairs, slices and trims UTF-8 text. utf8_sequence_length is the per-character rule
 * that lossy_utf8 and decode_utf8_at build on. The trim functions decode through decode_utf8_at,
 * so an invalid byte reads as U+FFFD and is never taken for space. Whole-text validation uses
 * simdjson's vectorised check instead.
 */
#include "platform/text.h"

#include <cstdint>
#include <cstring>

#include <simdjson.h>

namespace zelvaro {

// Lead bytes C0, C1 and F5-FF, and lone continuation bytes 80-BF, reach the final else and give 0.
// For E0, ED, F0 and F4 the allowed range of the second byte narrows to rule out overlong forms,
// surrogates and values above U+10FFFF; for example, E0 9F BF fails because 9F < lo = A0. `i` must
// be below s.size().
std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t len;
  unsigned lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return len;
}

bool is_valid_utf8(std::string_view bytes) {
  // Whole journals pass through here on every read: the vectorised check is several times
  // faster than a byte loop, and it accepts exactly what utf8_sequence_length does.
  return simdjson::validate_utf8(bytes.data(), bytes.size());
}

// Each byte that does not start a valid sequence becomes its own U+FFFD. The cut-short E2 82
// therefore gives two replacement characters, because 82 is then tried alone.
std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t len = utf8_sequence_length(bytes, i);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.substr(i, len));
      i += len;
    }
  }
  return out;
}

std::size_t utf8_boundary_at_or_after(std::string_view text, std::size_t pos) {
  while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  return pos;
}

std::string_view utf8_tail(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // Starts max_bytes from the end and moves forward past continuation bytes, so the tail can be up
  // to three bytes shorter than max_bytes.
  return text.substr(utf8_boundary_at_or_after(text, text.size() - max_bytes));
}

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::pair<char32_t, std::size_t> decode_utf8_at(std::string_view text, std::size_t pos) {
  std::size_t len = utf8_sequence_length(text, pos);
  if (len == 0) return {U'\uFFFD', 1};
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[pos + k]); };
  if (len == 1) return {byte(0), 1};
  // The lead byte keeps its low 7-len bits (mask 1F, 0F or 07). For example, E2 82 AC builds 02,
  // then 82, then 20AC.
  char32_t c = byte(0) & (0xFF >> (len + 1));
  for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (byte(k) & 0x3F);
  return {c, len};
}

std::string_view trim_unicode_space_start(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto [c, len] = decode_utf8_at(text, i);
    if (!is_unicode_space(c)) break;
    i += len;
  }
  return text.substr(i);
}

std::string_view trim_unicode_space_end(std::string_view text) {
  // Walk forwards so that multi-byte characters are decoded where they begin.
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    auto [c, len] = decode_utf8_at(text, i);
    i += len;
    // end marks the byte after the last non-space character, so an all-space text trims to empty.
    if (!is_unicode_space(c)) end = i;
  }
  return text.substr(0, end);
}

std::string_view trim_unicode_space(std::string_view text) {
  return trim_unicode_space_end(trim_unicode_space_start(text));
}

}  // namespace zelvaro
