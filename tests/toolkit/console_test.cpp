/*
 * Drives line entry and printing through a fake platform, then checks the returned text, the cells
 * on the screen and the bells. Keys are scripted before the call that reads them, and each script
 * must end its line with "\r", because a read that outlasts the script throws.
 */
#include "toolkit/console.h"

#include <gtest/gtest.h>

#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::FakePlatform;
using testing::TextAt;

TEST(ParseEntryValue, Rules) {
  // No value stands for an entry that is refused, which differs from the empty string an empty
  // line gives. A comma is accepted only inside quotes, and nothing but blanks may follow the
  // closing quote.
  struct Case {
    const char* line;
    std::optional<std::string> value;
  } cases[] = {
      {"", ""},
      {"   SMITH  ", "SMITH"},
      {"\t JOHN SMITH", "JOHN SMITH"},
      {"\"A, B \" ", "A, B "},
      {"\"open to the end", "open to the end"},
      {"a,b", std::nullopt},
      {"a,", std::nullopt},
      {"\"x\" y", std::nullopt},
      {"7.5", "7.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseEntryValue(c.line), c.value) << c.line;
}

TEST(EnterValue, RedoFromStartThenAccepts) {
  FakePlatform fake;
  Platform& platform = fake.platform();
  Locate(platform, 2, 20);
  SetTextColor(platform, 15);
  // The comma makes the first entry invalid, so the message takes row 3 and the second entry
  // starts at row 4, column 1. Backspace then removes the y, which leaves "xz".
  fake.keys.type("a,b\r");
  fake.keys.type("xy");
  fake.keys.push(keys::Backspace);
  fake.keys.type("z\r");
  EXPECT_EQ(EnterValue(platform), "xz");
  EXPECT_TRUE(TextAt(fake.video(), 2, 20, "a,b", 15));
  EXPECT_TRUE(TextAt(fake.video(), 3, 1, "Redo from start", 15));
  EXPECT_TRUE(TextAt(fake.video(), 4, 1, "xz", 15));
  EXPECT_EQ(fake.video().cursorRow(), 5);
}

TEST(ReadLine, EscapeTakesBackTheLine) {
  FakePlatform fake;
  // From column 79 the four letters fill the last two cells of row 3 and the first two of row 4,
  // so Escape has to clear back across the row break.
  Locate(fake.platform(), 3, 79);
  fake.keys.type("abcd");
  fake.keys.push(keys::Escape);
  fake.keys.type("x\r");
  EXPECT_EQ(ReadLine(fake.platform()), "x");
  EXPECT_TRUE(TextAt(fake.video(), 3, 79, "x ", 7));
  EXPECT_TRUE(TextAt(fake.video(), 4, 1, "  ", 7));
}

TEST(ReadLine, KeepsTabsThatTheEntryRulesSkip) {
  FakePlatform fake;
  fake.keys.push(keys::Tab);
  fake.keys.type(" SMITH\r");
  EXPECT_EQ(EnterValue(fake.platform()), "SMITH");
  // The tab takes one blank cell on the screen, followed by the typed blank; both are gone from
  // the value.
  EXPECT_TRUE(TextAt(fake.video(), 1, 1, "  SMITH", 7));
  EXPECT_EQ(fake.speaker.bells(), 0);
}

TEST(ReadLine, StopsAt255Characters) {
  FakePlatform fake;
  fake.keys.type(std::string(300, 'q') + "\r");
  EXPECT_EQ(ReadLine(fake.platform()).size(), 255u);
  // The 45 characters beyond 255 each ring the bell, and the final "\r" is still accepted.
  EXPECT_EQ(fake.speaker.bells(), 45);
}

TEST(PrintLine, ScrollsAtTheBottom) {
  FakePlatform fake;
  Platform& platform = fake.platform();
  ClearScreen(platform);
  PrintLine(platform, "first");
  Locate(platform, 25, 1);
  PrintLine(platform, "last");
  // Ending the line on row 25 scrolls the screen up by one, which moves "last" to row 24 and
  // pushes "first" off the top.
  EXPECT_TRUE(TextAt(fake.video(), 24, 1, "last", 7));
  EXPECT_EQ(fake.video().cursorRow(), 25);
  EXPECT_EQ(testing::RowText(fake.video(), 1), std::string(80, ' '));
}

}  // namespace
}  // namespace bellwort
