#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvaro {
namespace {

// Short texts and the same bytes deep inside a long ASCII run, so that the check sees them
// both on its own and inside a wide block.
TEST(Utf8, ValidityOfEdgeSequences) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ASCII", true},
      {"\xd1\x81\xd0\xb5\xd1\x80\xd0\xb2\xd0\xb5\xd1\x80", true},  // Cyrillic
      {"\xe2\x82\xac \xef\xbf\xbf \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf", true},
      {std::string("a\0b", 3), true},
      {"\x80", false},
      {"\xbf", false},
      {"\xc0\xaf", false},          // overlong
      {"\xc1\xbf", false},          // overlong
      {"\xe0\x9f\xbf", false},      // overlong
      {"\xf0\x8f\xbf\xbf", false},  // overlong
      {"\xed\xa0\x80", false},      // surrogate
      {"\xed\xbf\xbf", false},      // surrogate
      {"\xf4\x90\x80\x80", false},  // above U+10FFFF
      {"\xf5\x80\x80\x80", false},
      {"\xff", false},
      {"\xd1", false},              // cut short
      {"\xe2\x82", false},
      {"\xf0\x9f\x98", false},
      {"\xe2\x28\xa1", false},
  };
  const std::string run(100, 'x');
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(is_valid_utf8(cases[i].bytes), cases[i].valid) << "row " << i;
    EXPECT_EQ(is_valid_utf8(run + cases[i].bytes + run), cases[i].valid) << "row " << i << " inside a run";
  }
}

}  // namespace
}  // namespace zelvaro
