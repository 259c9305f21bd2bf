/*
 * Trims Unicode white space from UTF-8 text without copying it. next_char decodes one character
 * and advances a byte position, and is_white_space classifies that character. trim_white_space
 * makes two forward passes to find both ends.
 */
#include "activity/unicode_text.h"

namespace zelvaro::activity {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

char32_t next_char(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(pos);
  std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  // A sequence cut short by the end of the text is decoded from the bytes that remain.
  if (pos + len > text.size()) len = text.size() - pos;
  char32_t value = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (std::size_t k = 1; k < len; ++k) value = (value << 6) | (byte(pos + k) & 0x3F);
  pos += len;
  return value;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!is_white_space(next_char(text, next))) break;
    begin = next;
  }
  std::size_t end = begin;
  for (std::size_t pos = begin; pos < text.size();) {
    // end is set past each non-space character, so trailing white space falls outside: in " ab\n",
    // begin is 1 and end is 3, giving "ab".
    if (!is_white_space(next_char(text, pos))) end = pos;
  }
  return text.substr(begin, end - begin);
}

}  // namespace zelvaro::activity
