#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvaro::activity {

// Unicode White_Space property.
bool is_white_space(char32_t c);

// Decodes the character at `pos` of valid UTF-8 text and advances `pos` past it.
char32_t next_char(std::string_view text, std::size_t& pos);

// The text without Unicode white space at both ends. Expects valid UTF-8.
std::string_view trim_white_space(std::string_view text);

}  // namespace zelvaro::activity
