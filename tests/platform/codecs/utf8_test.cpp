#include "platform/codecs/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace bellwort {
namespace {

TEST(DecodeUtf8, TakesWellFormedCharactersOnly) {
  struct Case {
    std::string_view text;
    std::size_t length;
    char32_t code;
  };
  const Case cases[] = {
      {"A rest", 1, U'A'},
      {"\xC2\xA0", 2, 0xA0},        // the least of two bytes past the C1 set
      {"\xC2\x85", 2, 0x85},        // a C1 control is a character; printing is not asked
      {"\xE2\x94\x80", 3, 0x2500},  // a box line
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},  // Unicode's last
      {"", 0, 0},
      {"\x80", 0, 0},              // a continuation byte alone
      {"\xC0\x80", 0, 0},          // overlong NUL
      {"\xE0\x80\xAF", 0, 0},      // overlong slash
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // past Unicode's end
      {"\xE2\x94", 0, 0},          // cut short
      {"\xE2\x41\x80", 0, 0},      // a continuation that is not one
      {"\xFF", 0, 0},
  };
  for (const Case& c : cases) {
    const Utf8Character got = DecodeUtf8(c.text);
    EXPECT_EQ(got.length, c.length) << testing::PrintToString(std::string(c.text));
    if (c.length > 0) {
      EXPECT_EQ(got.code, c.code) << testing::PrintToString(std::string(c.text));
    }
  }
}

}  // namespace
}  // namespace bellwort
