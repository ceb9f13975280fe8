#include "toolkit/basic_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bellwort {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, std::int64_t> cases[] = {
      {7.5, 8},
      {6.5, 6},
      {0.5, 0},
      {-0.5, 0},
      {-3, -3},
      {2.4999, 2},
      {-2.5, -2},
      {1e300, INT64_MAX},
      {-1e300, INT64_MIN},
      {std::numeric_limits<double>::infinity(), INT64_MAX},
      {std::nan(""), 0}};
  for (auto [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

TEST(LeadingNumber, TakesTheNumberATextBeginsWith) {
  const std::pair<const char*, double> cases[] = {
      {"7.5", 7.5}, {"  -3", -3},  {"12abc", 12}, {"abc", 0},  {"", 0},
      {"1 2", 12},  {"1e3", 1000}, {"+4.", 4},    {".5", 0.5}, {"1e", 1}};
  for (auto [text, number] : cases) EXPECT_DOUBLE_EQ(LeadingNumber(text), number) << text;
}

TEST(NumberTexts, BlankBeforeNonNegative) {
  EXPECT_EQ(NumberWithBlank(258), " 258");
  EXPECT_EQ(NumberWithBlank(0), " 0");
  EXPECT_EQ(NumberWithBlank(-3), "-3");
  EXPECT_EQ(NumberText(258), "258");
  EXPECT_EQ(UpperAscii("abz\xe9{"), "ABZ\xe9{");
  EXPECT_EQ(TrimRight("a b  "), "a b");
  EXPECT_EQ(FitWidth("abcdef", 3), "abc");
  EXPECT_EQ(FitWidth("ab", 4), "ab  ");
}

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
    EXPECT_EQ(TrimRight(c.text), c.trailing) << '"' << c.text << '"';
  }
  // A NUL inside a field is kept, so the field's own rule for it still applies.
  EXPECT_EQ(TrimBlanks(std::string_view(" a\0 ", 4)), std::string_view("a\0", 2));
}

}  // namespace
}  // namespace bellwort
