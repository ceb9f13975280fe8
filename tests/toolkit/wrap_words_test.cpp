/*
 * Checks WrapWords at a width of 10, from the empty text, which still gives one empty line, to
 * words that must be cut.
 */
#include <gtest/gtest.h>

#include "toolkit/field_edit.h"

namespace bellwort {
namespace {

TEST(WrapWords, BreaksBetweenWordsAndCutsOnlyAWordLongerThanALine) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {""}},
      {"short", {"short"}},
      {"one two three", {"one two", "three"}},
      {"exactly ten", {"exactly", "ten"}},
      {"abcdefghij", {"abcdefghij"}},
      {"abcdefghijklm", {"abcdefghij", "klm"}},
      {"to /a/very/long/path/name", {"to", "/a/very/lo", "ng/path/na", "me"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapWords(c.text, 10), c.lines) << c.text;
  }
}

}  // namespace
}  // namespace bellwort
