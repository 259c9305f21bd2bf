#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvaro {

bool is_valid_utf8(std::string_view bytes);

// The text with every invalid UTF-8 sequence replaced by U+FFFD, for display.
std::string lossy_utf8(std::string_view bytes);

// The first position at or after `pos` that does not fall inside a multi-byte character.
std::size_t utf8_boundary_at_or_after(std::string_view text, std::size_t pos);

// The last `max_bytes` bytes of `text` or fewer, starting on a character boundary.
std::string_view utf8_tail(std::string_view text, std::size_t max_bytes);

}  // namespace zelvaro
