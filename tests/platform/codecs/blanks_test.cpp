// Cutting the blanks off the ends of a text, as the board's padded fields need.
#include "platform/codecs/blanks.h"

#include <gtest/gtest.h>

#include <string_view>

namespace bellwort {
namespace {

TEST(TrimBlanks, CutsOnlySpacesAtTheEndsAsked) {
  const struct {
    const char* text;
    const char* both;
    const char* leading;
    const char* trailing;
  } cases[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"abc", "abc", "abc", "abc"},
      {"  a b  ", "a b", "a b  ", "  a b"},
      {" a  b ", "a  b", "a  b ", " a  b"},
      {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},    // a tab is not a blank
      {" a\r\n", "a\r\n", "a\r\n", " a\r\n"},  // nor a line end
      {" \xff ", "\xff", "\xff ", " \xff"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimBlanks(c.text), c.both) << '"' << c.text << '"';
    EXPECT_EQ(TrimBlanks(c.text, BlankEnds::kLeading), c.leading) << '"' << c.text << '"';
    EXPECT_EQ(TrimBlanks(c.text, BlankEnds::kTrailing), c.trailing) << '"' << c.text << '"';
  }
  // A NUL inside a field is kept, so the field's own rule for it still applies.
  EXPECT_EQ(TrimBlanks(std::string_view(" a\0 ", 4)), std::string_view("a\0", 2));
}

}  // namespace
}  // namespace bellwort
