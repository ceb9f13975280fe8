/*
 * Checks console input and output against exact cells of the fake's video memory. Each input test
 * queues its keys before it calls ReadLine or EnterValue, and the closing "\r" lets that call
 * return; without it the script would run out and throw. Actions queued between keys look at the
 * screen in the middle of an entry. Rows and columns count from 1, and 7 is the attribute expected
 * where a test sets no colour.
 */
#include "toolkit/console.h"

#include <gtest/gtest.h>

#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "toolkit/screen.h"

namespace bellwort {
namespace {

using testing::FakePlatform;
using testing::TextAt;

TEST(ParseEntryValue, Rules) {
  struct Case {
    const char* line;
    // No value means the line is refused, which is different from the empty value an empty line
    // gives. Quotes protect commas and trailing blanks, but nothing except blanks may follow the
    // closing one.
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
  // Only the first try starts at column 20: the message and the retry each begin at column 1 of
  // the next row.
  Locate(platform, 2, 20);
  SetTextColor(platform, 15);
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
  // From column 79, "abcd" fills the last two cells of row 3 and wraps into row 4, so Escape has
  // to clear cells on both rows.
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
  // The tab is echoed as a single blank, so with the typed space two blanks stand before the name,
  // though the value has none.
  EXPECT_TRUE(TextAt(fake.video(), 1, 1, "  SMITH", 7));
  EXPECT_EQ(fake.speaker.bells(), 0);
}

TEST(ReadLine, StopsAt255Characters) {
  FakePlatform fake;
  fake.keys.type(std::string(300, 'q') + "\r");
  EXPECT_EQ(ReadLine(fake.platform()).size(), 255u);
  // Each of the 300 - 255 = 45 characters too many rings once, and Enter still ends the full line.
  EXPECT_EQ(fake.speaker.bells(), 45);
}

// With a row end the echo stays in its row: past it the row shows the line's end behind the
// cut mark, Backspace brings the start back, and the line is taken whole.
TEST(ReadLine, WithARowEndTheEchoStaysInItsRow) {
  FakePlatform fake;
  PrintAt(fake.video(), "|", 0, 5, 20, 14);
  Locate(fake.platform(), 5, 11);
  const std::string typed = "ABCDEFGHIJKLMN";
  fake.keys.type(typed);
  // Columns 11 to 19 give nine cells, the last kept for the cursor. Of 14 letters the row
  // therefore shows the mark and the last seven, "HIJKLMN", and the bar at column 20 stays
  // untouched.
  fake.keys.push(testing::Action{[&] {
    EXPECT_TRUE(TextAt(fake.video(), 5, 11, "\xAE" + typed.substr(typed.size() - 7), 7))
        << testing::ScreenDump(fake.video());
    EXPECT_TRUE(TextAt(fake.video(), 5, 20, "|", 14));
    EXPECT_EQ(fake.video().cursorColumn(), 19);
  }});
  // Six steps back leave 14 - 6 = 8 letters, just enough to fit without the mark.
  for (int i = 0; i < 6; ++i) fake.keys.push(keys::Backspace);
  fake.keys.push(testing::Action{[&] {
    EXPECT_TRUE(TextAt(fake.video(), 5, 11, "ABCDEFGH", 7)) << testing::ScreenDump(fake.video());
    EXPECT_EQ(fake.video().cursorColumn(), 19);
  }});
  fake.keys.push(keys::Backspace);
  fake.keys.push(testing::Action{[&] {
    EXPECT_TRUE(TextAt(fake.video(), 5, 11, "ABCDEFG ", 7));
    EXPECT_EQ(fake.video().cursorColumn(), 18);
  }});
  // Seven letters are left by now, so H and the rest from index 8 on make up the whole line again.
  fake.keys.type("H" + typed.substr(8) + "\r");
  EXPECT_EQ(ReadLine(fake.platform(), 19), typed);
  EXPECT_EQ(fake.video().cursorRow(), 6);
  EXPECT_EQ(fake.video().cursorColumn(), 1);
}

// Typing that would run past the screen's last cell shows its end on the last row; nothing
// scrolls, and the line ends at the start of the last row.
TEST(ReadLine, TheEchoNeverScrollsTheScreen) {
  FakePlatform fake;
  Platform& platform = fake.platform();
  ClearScreen(platform);
  PrintLine(platform, "top");
  // From here to the screen's end there are 10 + 80 = 90 cells, too few for 100 characters. Row 24
  // keeps its ten, and row 25 shows the mark, 78 characters and a blank for the cursor.
  Locate(platform, 24, 71);
  const std::string typed(100, 'q');
  fake.keys.type(typed + "\r");
  EXPECT_EQ(ReadLine(platform), typed);
  EXPECT_TRUE(TextAt(fake.video(), 1, 1, "top", 7));
  EXPECT_TRUE(TextAt(fake.video(), 24, 71, std::string(10, 'q'), 7));
  EXPECT_TRUE(TextAt(fake.video(), 25, 1, "\xAE" + std::string(78, 'q') + " ", 7));
  EXPECT_EQ(fake.video().cursorRow(), 25);
  EXPECT_EQ(fake.video().cursorColumn(), 1);
}

TEST(EnterValue, ARetryWithNoRowBelowSharesTheLastRow) {
  FakePlatform fake;
  Platform& platform = fake.platform();
  ClearScreen(platform);
  PrintLine(platform, "top");
  SetTextColor(platform, 15);
  Locate(platform, 24, 1);
  fake.keys.type("a,b\r");      // ends on row 24: the message takes row 25
  fake.keys.type("c,d,e,f\r");  // ends on row 25: the message starts it again
  // Runs after the second refusal: the message and 65 blanks fill all 80 cells, wiping out
  // "c,d,e,f". The next try starts at column 17, one blank after the 15 letters.
  fake.keys.push(testing::Action{[&] {
    EXPECT_TRUE(TextAt(fake.video(), 25, 1, "Redo from start" + std::string(65, ' '), 15));
    EXPECT_EQ(fake.video().cursorRow(), 25);
    EXPECT_EQ(fake.video().cursorColumn(), 17);
  }});
  fake.keys.type("ok\r");
  EXPECT_EQ(EnterValue(platform), "ok");
  EXPECT_TRUE(TextAt(fake.video(), 1, 1, "top", 7));
  EXPECT_TRUE(TextAt(fake.video(), 24, 1, "a,b", 15));
  EXPECT_TRUE(TextAt(fake.video(), 25, 1, "Redo from start ok", 15));
}

TEST(PrintLine, ScrollsAtTheBottom) {
  FakePlatform fake;
  Platform& platform = fake.platform();
  ClearScreen(platform);
  PrintLine(platform, "first");
  Locate(platform, 25, 1);
  PrintLine(platform, "last");
  // The line end on row 25 moves everything up by one, so "last" lands on row 24 and "first"
  // leaves the screen, while the cursor stays on row 25.
  EXPECT_TRUE(TextAt(fake.video(), 24, 1, "last", 7));
  EXPECT_EQ(fake.video().cursorRow(), 25);
  EXPECT_EQ(testing::RowText(fake.video(), 1), std::string(80, ' '));
}

}  // namespace
}  // namespace bellwort
