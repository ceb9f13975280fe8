/*
 * Pins down the helpers that draw into a VideoMemory, an array of cells each holding a character
 * and an attribute, with rows and columns counted from 1. PrintAt, DrawBox and SetAttributes
 * change cells, and the tests look both at what was drawn and at the neighbours that must stay
 * blank. MatchPrefix and the centring functions touch no screen and are checked by their results
 * alone.
 */
#include "toolkit/screen.h"

#include <gtest/gtest.h>

#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::CharsAt;
using testing::TextAt;

TEST(PrintAt, WrapsOntoTheNextRowAndStopsAtNul) {
  VideoMemory video;
  PrintAt(video, std::string(100, 'x'), 0, 1, 1, 14);
  EXPECT_TRUE(TextAt(video, 1, 1, std::string(80, 'x'), 14));
  EXPECT_TRUE(TextAt(video, 2, 1, std::string(20, 'x'), 14));
  EXPECT_EQ(video.at(2, 21).character, ' ');

  // The length 8 is given so that the string really carries the NUL and the text behind it.
  PrintAt(video, std::string("abcd\0efg", 8), 0, 5, 1, 11);
  EXPECT_TRUE(TextAt(video, 5, 1, "abcd", 11));
  EXPECT_EQ(video.at(5, 5).character, ' ');

  PrintAt(video, "zz", 4, 7, 1, 11);  // no such page
  EXPECT_EQ(video.at(7, 1).character, ' ');

  // Columns -2, -1 and 0 take "abc"; "def" lands in columns 1 to 3. The last cell is checked
  // because a wrapped index would write there.
  PrintAt(video, "abcdef", 0, 1, -2, 11);  // three cells before the start are dropped
  EXPECT_TRUE(TextAt(video, 1, 1, "def", 11));
  EXPECT_EQ(video.cell(video.cellCount() - 1).character, ' ');
}

TEST(DrawBox, SwapsCornersAndFillsTheInside) {
  VideoMemory a;
  VideoMemory b;
  // Both calls name the same rectangle by opposite corners, a from bottom left to top right and b
  // the other way round.
  DrawBox(a, 1, 2, 14, 0, 5, 1, 1, 80);
  DrawBox(b, 1, 2, 14, 0, 1, 80, 5, 1);
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(testing::RowText(a, row), testing::RowText(b, row));
  EXPECT_TRUE(TextAt(a, 1, 1, "\xC9\xCD", 14));
  EXPECT_TRUE(TextAt(a, 1, 80, "\xBB", 14));
  EXPECT_TRUE(TextAt(a, 3, 1, "\xBA", 14));
  EXPECT_TRUE(TextAt(a, 3, 2, "  ", 1));
  EXPECT_TRUE(TextAt(a, 5, 1, "\xC8", 14));
  EXPECT_TRUE(TextAt(a, 5, 80, "\xBC", 14));
}

TEST(DrawBox, EdgeShapes) {
  VideoMemory video;
  // With one row only the top edge is drawn, with both of its corners.
  DrawBox(video, 1, 1, 14, 0, 2, 1, 2, 5);  // one line
  EXPECT_TRUE(CharsAt(video, 2, 1, "\xDA\xC4\xC4\xC4\xBF"));
  EXPECT_EQ(video.at(3, 1).character, ' ');

  // With one column the left edge wins: left corners at both ends and nothing to the right.
  DrawBox(video, 1, 2, 14, 0, 5, 10, 8, 10);  // one column
  EXPECT_TRUE(CharsAt(video, 5, 10, "\xC9"));
  EXPECT_TRUE(CharsAt(video, 6, 10, "\xBA"));
  EXPECT_TRUE(CharsAt(video, 8, 10, "\xC8"));
  EXPECT_EQ(video.at(5, 11).character, ' ');

  PrintAt(video, "keep", 0, 11, 3, 11);
  // 219 is 0xDB, and the frame is made of that character. The 0 before it leaves the inside as it
  // was, where the 1 used above clears it.
  DrawBox(video, 0, 219, 14, 0, 10, 1, 12, 20);
  EXPECT_TRUE(TextAt(video, 11, 3, "keep", 11));
  EXPECT_TRUE(TextAt(video, 10, 1, std::string(20, '\xDB'), 14));
}

TEST(SetAttributes, KeepsCharacters) {
  VideoMemory video;
  PrintAt(video, "HELLO", 0, 3, 4, 11);
  SetAttributes(video, 0, 3, 4, 112, 5);
  EXPECT_TRUE(TextAt(video, 3, 4, "HELLO", 112));
  // A count of 0 changes no cell.
  SetAttributes(video, 0, 3, 4, 7, 0);
  EXPECT_TRUE(TextAt(video, 3, 4, "HELLO", 112));
}

TEST(MatchPrefix, ComparesTheShorterLength) {
  struct Case {
    const char* pattern;
    const char* subject;
    // The sign is the reverse of strcmp: a pattern above the subject gives -1. 0xE9 against "A"
    // gives 1 because the byte compares as signed, -23 against 65. An empty pattern matches, but
    // an empty subject matches only an empty pattern.
    int result;
  } cases[] = {
      {"john", "JOHN SMITH", 0},
      {"JOHN SMITH", "JOHN", 0},
      {"J?HN", "JAHN", 0},
      {"", "ANYONE", 0},
      {"", "", 0},
      {"A", "", 1},
      {"B", "A", -1},
      {"A", "B", 1},
      {"\xE9", "A", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchPrefix(0, c.pattern, c.subject), c.result) << c.pattern << " / " << c.subject;
  }
  EXPECT_EQ(MatchPrefix(1, "john", "JOHN"), -1);
}

TEST(Centring, BothRules) {
  // On 80 columns a width of 17 leaves 31.5 on each side: the first rule drops the half and gives
  // 31, the second goes to the even 32. For 19, 30.5 goes to the even 30.
  EXPECT_EQ(CentredColumn(18), 31);
  EXPECT_EQ(CentredColumn(17), 31);
  EXPECT_EQ(CentredColumnEven(17), 32);
  EXPECT_EQ(CentredColumnEven(19), 30);
  EXPECT_EQ(CentredColumnEven(18), 31);
}

}  // namespace
}  // namespace bellwort
