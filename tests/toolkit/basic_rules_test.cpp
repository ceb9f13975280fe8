/*
 * Pins down the number and text rules with tables of inputs and results, chosen mostly at the
 * edges where a plain C++ conversion would differ.
 */
#include "toolkit/basic_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bellwort {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  // Halves go to the even side, values beyond 64 bits stop at the nearest limit, and NaN gives 0.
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
  // Blanks are skipped even between digits, so "1 2" is 12, while an exponent without digits is
  // dropped and "1e" is 1.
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
  // '{' comes right after 'z' in ASCII, so it catches a range one too long; the byte above 127
  // must stay as it is.
  EXPECT_EQ(UpperAscii("abz\xe9{"), "ABZ\xe9{");
  EXPECT_EQ(TrimRight("a b  "), "a b");
  EXPECT_EQ(FitWidth("abcdef", 3), "abc");
  EXPECT_EQ(FitWidth("ab", 4), "ab  ");
}

}  // namespace
}  // namespace bellwort
