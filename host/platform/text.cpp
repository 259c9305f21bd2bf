#include "platform/text.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace zelvaro {

namespace {

// Length of the valid UTF-8 sequence at `i`, or 0 when the bytes there are not one.
std::size_t sequence_length(std::string_view s, std::size_t i) {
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

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  constexpr std::uint64_t highs = 0x8080808080808080ULL;
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  for (;;) {
    // Runs of ASCII, the bulk of most text, are checked sixteen bytes at a time.
    while (i + 16 <= size) {
      std::uint64_t a, b;
      std::memcpy(&a, bytes.data() + i, 8);
      std::memcpy(&b, bytes.data() + i + 8, 8);
      if (((a | b) & highs) != 0) break;
      i += 16;
    }
    if constexpr (std::endian::native == std::endian::little) {
      if (i + 8 <= size) {
        std::uint64_t a;
        std::memcpy(&a, bytes.data() + i, 8);
        // Straight to the first byte that is not ASCII, or past eight that all are.
        i += (a & highs) != 0 ? static_cast<std::size_t>(std::countr_zero(a & highs) / 8) : 8;
      }
    }
    while (i < size && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    if (i >= size) return true;
    // A run of multi-byte characters; two-byte ones (Cyrillic, Latin with marks) take the
    // short way.
    do {
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (lead >= 0xC2 && lead <= 0xDF && i + 1 < size && (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80) {
        i += 2;
        continue;
      }
      std::size_t len = sequence_length(bytes, i);
      if (len == 0) return false;
      i += len;
    } while (i < size && static_cast<unsigned char>(bytes[i]) >= 0x80);
  }
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t len = sequence_length(bytes, i);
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
  return text.substr(utf8_boundary_at_or_after(text, text.size() - max_bytes));
}

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::pair<char32_t, std::size_t> decode_utf8_at(std::string_view text, std::size_t pos) {
  std::size_t len = sequence_length(text, pos);
  if (len == 0) return {U'\uFFFD', 1};
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[pos + k]); };
  if (len == 1) return {byte(0), 1};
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
    if (!is_unicode_space(c)) end = i;
  }
  return text.substr(0, end);
}

std::string_view trim_unicode_space(std::string_view text) {
  return trim_unicode_space_end(trim_unicode_space_start(text));
}

}  // namespace zelvaro
