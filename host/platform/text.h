#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace zelvaro {

// Length of the well-formed UTF-8 character at `i` (1 for ASCII), or 0 when the bytes there
// are not one: no overlong form, no surrogate, nothing above U+10FFFF.
std::size_t utf8_sequence_length(std::string_view s, std::size_t i);

bool is_valid_utf8(std::string_view bytes);

// The text with every invalid UTF-8 sequence replaced by U+FFFD, for display.
std::string lossy_utf8(std::string_view bytes);

// The first position at or after `pos` that does not fall inside a multi-byte character.
std::size_t utf8_boundary_at_or_after(std::string_view text, std::size_t pos);

// The last `max_bytes` bytes of `text` or fewer, starting on a character boundary.
std::string_view utf8_tail(std::string_view text, std::size_t max_bytes);

// Unicode white space (the White_Space property: ASCII blanks and controls 9-13, U+0085,
// U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool is_unicode_space(char32_t c);

// The code point at `pos` and its length in bytes; an invalid byte reads as U+FFFD of length 1.
std::pair<char32_t, std::size_t> decode_utf8_at(std::string_view text, std::size_t pos);

// `text` without Unicode white space at the start, the end, or both.
std::string_view trim_unicode_space_start(std::string_view text);
std::string_view trim_unicode_space_end(std::string_view text);
std::string_view trim_unicode_space(std::string_view text);

}  // namespace zelvaro
