// The user statistics screen headless: both entries, the cells of every screen, paging with
// the bell at the ends, the jump prompt, the search and help screens, a growing users file.
#include "monitor/users/user_statistics.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "monitor/users/user_fixture.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::Board;
using testing::CharsAt;
using testing::FakePlatform;
using testing::IndexRecord;
using testing::Padded;
using testing::Put;
using testing::RowText;
using testing::ScreenDump;
using testing::TextAt;
using testing::UserBytes;

// An 80-column screen drawn the expected way: frame, then texts, in cells and attributes.
class ExpectedScreen {
 public:
  // Builds the empty box that the screens share. Rows below the frame stay blank with attribute 0
  // and are not compared, so a small box can be checked while other text is still on the screen
  // beneath it.
  explicit ExpectedScreen(int frameBottom) {
    // The rows must have their 80 cells before the first put, which writes by index and does not
    // lengthen them.
    for (auto& row : chars_) row.assign(80, ' ');
    for (auto& row : attributes_) row.assign(80, 0);
    put(1, 1, "\xC9" + std::string(78, '\xCD') + "\xBB", 14);
    for (int row = 2; row < frameBottom; ++row) {
      put(row, 1, "\xBA", 14);
      put(row, 2, std::string(78, ' '), 1);
      put(row, 80, "\xBA", 14);
    }
    put(frameBottom, 1, "\xC8" + std::string(78, '\xCD') + "\xBC", 14);
    bottom_ = frameBottom;
  }
  // Row and column count from 1, and the text must end by column 80. A later put replaces the
  // cells of an earlier one, so calls have to follow the order in which the screen is drawn.
  void put(int row, int column, std::string_view text, int attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      chars_[row - 1][column - 1 + i] = text[i];
      attributes_[row - 1][column - 1 + i] = attribute;
    }
  }
  // Every cell of the framed rows, character and attribute.
  ::testing::AssertionResult matches(const VideoMemory& video) const {
    for (int row = 1; row <= bottom_; ++row) {
      // Characters are compared a whole row at a time, so a failure shows the two rows side by
      // side. Attributes come after that, cell by cell, and the message gives the first one that
      // differs.
      if (RowText(video, row) != chars_[row - 1]) {
        return ::testing::AssertionFailure() << "row " << row << "\nwanted [" << chars_[row - 1]
                                             << "]\nfound  [" << RowText(video, row) << "]";
      }
      for (int column = 1; column <= 80; ++column) {
        if (video.at(row, column).attribute != attributes_[row - 1][column - 1]) {
          return ::testing::AssertionFailure()
                 << "attribute at row " << row << " column " << column << ": wanted "
                 << attributes_[row - 1][column - 1] << " found "
                 << static_cast<int>(video.at(row, column).attribute);
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

 private:
  // Characters and attributes are kept apart, both indexed from 0, one less than the row and
  // column the callers give.
  std::array<std::string, 25> chars_;
  std::array<std::vector<int>, 25> attributes_;
  // The last row of the frame, where the comparison ends.
  int bottom_;
};

// Compares the complete screen, so stray text anywhere inside the frame fails as well as a missing
// line. The count of 120 checks a total of more than two digits.
TEST(UserStatisticsScreen, F10ShowsTheCallersRecordCellForCell) {
  Board board(120);
  board.check([&] {
    ExpectedScreen want(22);
    want.put(1, 30, "[ User Statistics ]", 78);
    want.put(2, 55, "Record  5 of 120", 10);
    const struct {
      int row, column;
      const char* text;
    } lines[] = {
        {4, 5, "Name           : USER 5                   "},
        {5, 5, "City           : TUCSON, AZ              "},
        {6, 5, "Business Phone : 602-555-1212 "},
        {7, 5, "Home Phone     : 602-555-3434 "},
        {8, 5, "Password       : ******"},
        {9, 5, "Security       : 20"},
        {10, 5, "Expert         : Y"},
        {11, 5, "Protocol       : Z"},
        {12, 5, "Page Len       : 23"},
        {13, 5, "Reg Ex Date    : 12-31-92"},
        {14, 5, "Expired Sec    : 10"},
        {15, 5, "Last In        : 5"},
        {16, 5, "Delete User    : N"},
        {18, 5, "Comment 1      : FIRST COMMENT                 "},
        {19, 5, "Comment 2      : SECOND COMMENT                "},
        {4, 45, "Last DIR Listing : 12-31-90"},
        {5, 45, "Last Date On     : 04-12-91"},
        {6, 45, "Last Time On     : 13:45"},
        {7, 45, "Elapsed Time On  : 60"},
        {8, 45, "Number Times On  : 42"},
        {9, 45, "Number Uploads   : 12345"},
        {10, 45, "Number Downloads : 65535"},
        {11, 45, "Daily Download   : 1"},
        {12, 45, "Total Upload     : 0.5"},
        {13, 45, "Total Download   : 1234567"},
    };
    // The order of the table matters. The 25-character name starts at column 22 and would reach
    // column 46, but the right column, put later, starts at 45 and covers its last two cells. The
    // city loses its last cell in the same way.
    for (const auto& line : lines) want.put(line.row, line.column, line.text, 11);
    want.put(22, 20, "[ Press ESC To Continue Or F1 For Help ]", 78);
    EXPECT_TRUE(want.matches(board.video())) << ScreenDump(board.video());
    // The comparison above ends at row 22, so the three rows under the frame need their own check.
    for (int row = 23; row <= 25; ++row)
      EXPECT_EQ(RowText(board.video(), row), std::string(80, ' '));
  });
  board.press(keys::Escape);
  board.f10("USER 5");
  EXPECT_TRUE(board.fake.keys.empty());
  EXPECT_EQ(board.fake.speaker.bells(), 0);
}

// Pressing F10 shows a record even for a caller the index doesn't know: record 1 stands in. The
// screen is left out only when the record number is 0, either from the index or because there is
// no caller. Case doesn't matter in the lookup.
TEST(UserStatisticsScreen, F10EntryOutcomes) {
  const struct {
    const char* caller;
    bool shown;
    const char* recordLine;
  } cases[] = {
      {"USER 5", true, "Record  5 of 10"},
      {"user 1", true, "Record  1 of 10"},
      {"NOBODY", true, "Record  1 of 10"},         // no index file for N: record 1
      {"UNKNOWN", true, "Record  1 of 10"},        // not in the index for U: record 1
      {"USER ZERO", false, ""},                    // record 0: nothing shown
      {"USER HIGH", true, "Record  40000 of 10"},  // an unsigned word, past the count
      {"", false, ""},                             // no caller: record 0
      {"/ETC/PASSWD", true, "Record  1 of 10"},    // in PCBNDX.A, which is missing
  };
  for (const auto& c : cases) {
    Board board;
    std::string seen;
    board.check([&] { seen = board.recordLine(); });
    board.press(keys::Escape);
    board.f10(c.caller);
    if (c.shown) {
      EXPECT_EQ(seen, Padded(c.recordLine, 20)) << c.caller;
      EXPECT_TRUE(board.fake.keys.empty()) << c.caller;
    } else {
      // Both the check and Escape are still queued, so the call returned without waiting for a
      // key, and the empty first row shows that nothing was drawn.
      EXPECT_EQ(board.fake.keys.remaining(), 2u) << c.caller;  // no key was read
      EXPECT_EQ(RowText(board.video(), 1), std::string(80, ' ')) << c.caller;
    }
  }
}

// The index names record 500 while the file holds 3. The number is shown as found, with a blank
// record under it, and the paging keys start from it: PageDown is refused with the bell, PageUp
// goes to 499, which is still past the end, and End returns to record 3.
TEST(UserStatisticsScreen, StaleIndexRecordShowsABlankRecordPastTheCount) {
  Board board(3);
  board.check([&] {
    EXPECT_TRUE(TextAt(board.video(), 2, 55, "Record  500 of 3", 10));
    // The blank name is 25 characters wide, but only 23 can be seen before the right column begins
    // at 45.
    EXPECT_TRUE(TextAt(board.video(), 4, 5, "Name           : " + std::string(23, ' '), 11));
    EXPECT_TRUE(TextAt(board.video(), 5, 5, "City           : " + std::string(23, ' '), 11));
    EXPECT_TRUE(TextAt(board.video(), 8, 5, "Password       : ", 11));
    EXPECT_TRUE(TextAt(board.video(), 8, 22, " ", 1));  // nothing after the label
    EXPECT_TRUE(TextAt(board.video(), 9, 5, "Security       : 0", 11));
    EXPECT_TRUE(TextAt(board.video(), 4, 45, "Last DIR Listing :   -  -  ", 11));
    EXPECT_TRUE(TextAt(board.video(), 13, 45, "Total Download   : 0", 11));
  });
  board.press(keys::PageDown);  // past the count: refused
  board.check([&] { EXPECT_TRUE(CharsAt(board.video(), 2, 55, "Record  500 of 3")); });
  board.press(keys::PageUp);
  board.check([&] { EXPECT_TRUE(CharsAt(board.video(), 2, 55, "Record  499 of 3")); });
  board.press(keys::End);
  board.check([&] { EXPECT_TRUE(CharsAt(board.video(), 2, 55, "Record  3 of 3 ")); });
  board.press(keys::Escape);
  board.f10("USER STALE");
  EXPECT_EQ(board.fake.speaker.bells(), 1);
  EXPECT_TRUE(board.fake.keys.empty());
}

// Puts the user record of a name at record n of the users file, which grows to hold it.
void WriteUserAt(Board& board, int n, const std::string& name) {
  // Opening for both reading and writing keeps the contents of the file, where opening for writing
  // alone would empty it. The file must already exist.
  std::fstream users(board.fake.root() / "PCB/MAIN/USERS",
                     std::ios::in | std::ios::out | std::ios::binary);
  // Records count from 1, so record 40000 starts at byte 39999 * 400 = 15999600.
  users.seekp(static_cast<std::streamoff>(n - 1) * 400);
  const std::string bytes = UserBytes(name);
  users.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A board of 40,000 users: past the signed 16-bit range every record is counted, found by
// the index, paged to and jumped to, and the fields stand where they always do.
TEST(UserStatisticsScreen, UsersFilePastThirtyTwoThousandRecords) {
  Board board(0);
  // Sets the length of 16,000,000 bytes at once, with zeros in between, instead of building 40,000
  // records in memory. The next line then fills in just the records the script visits.
  std::filesystem::resize_file(board.fake.root() / "PCB/MAIN/USERS", std::uintmax_t{40000} * 400);
  for (int n : {1, 32767, 32768, 39999, 40000}) WriteUserAt(board, n, "USER " + std::to_string(n));
  // 40000 is 0x9C40, so both bytes of the index number matter, and reading it as signed would give
  // -25536.
  board.index("U", IndexRecord(40000, "USER 40000"));
  // Queues a check of the screen for record n. The number is captured by value because the check
  // runs later, inside f10, when this call's parameter is gone.
  const auto shows = [&](int n) {
    board.check([&board, n] {
      const std::string number = std::to_string(n);
      const std::string line = "Record  " + number + " of 40000";
      EXPECT_TRUE(TextAt(board.video(), 2, 55, line, 10)) << n;
      // The blanks run from the end of the line to column 79. "Record  40000 of 40000" has 22
      // characters and ends at column 76, leaving three. They show that nothing of a longer line
      // drawn before remains.
      EXPECT_TRUE(CharsAt(board.video(), 2, 55 + static_cast<int>(line.size()),
                          std::string(25 - line.size(), ' ')))
          << n;
      // The longest record line must still leave the frame's right edge in place.
      EXPECT_EQ(board.video().at(2, 80).character, 0xBA) << n;
      EXPECT_TRUE(
          TextAt(board.video(), 4, 5, "Name           : " + Padded("USER " + number, 23), 11))
          << n;
      EXPECT_TRUE(TextAt(board.video(), 8, 45, "Number Times On  : 42", 11)) << n;
      EXPECT_TRUE(TextAt(board.video(), 10, 45, "Number Downloads : 65535", 11)) << n;
      EXPECT_TRUE(TextAt(board.video(), 13, 45, "Total Download   : 1234567", 11)) << n;
      EXPECT_TRUE(TextAt(board.video(), 22, 20, "[ Press ESC To Continue Or F1 For Help ]", 78));
    });
  };
  shows(40000);                 // F10 finds the caller at record 40,000
  board.press(keys::PageDown);  // the last record: the bell
  shows(40000);
  board.press(keys::PageUp);
  shows(39999);
  board.press(keys::F(3));
  board.fake.keys.type("32768\r");
  shows(32768);
  board.press(keys::PageUp);
  shows(32767);
  board.press(keys::PageDown);
  shows(32768);
  board.press(keys::Home);
  shows(1);
  board.press(keys::End);
  shows(40000);
  // A number above the count leaves the record as it is and is silent, unlike a paging key at the
  // end: the script's single bell comes from the first PageDown.
  board.press(keys::F(3));
  board.fake.keys.type("40001\r");  // above the count: no move
  shows(40000);
  board.press(keys::F(3));
  board.fake.keys.type("39999\r");
  shows(39999);
  board.press(keys::Escape);
  board.f10("USER 40000");
  EXPECT_TRUE(board.fake.keys.empty());
  EXPECT_EQ(board.fake.speaker.bells(), 1);
}

// "1ST USER" is in PCBNDX.A on a real board, "~TILDE" in PCBNDX.Z.
TEST(UserStatisticsScreen, NamesOutsideAToZAreFoundInTheirIndexFiles) {
  // Names that begin before A are looked up in the index for A and those after Z in the index for
  // Z. Both entries to the screen must follow the rule, so the same board is used for two F10
  // calls and then for a search typed in lower case.
  Board board(10);
  board.index("A", IndexRecord(7, "1ST USER"));
  board.index("Z", IndexRecord(9, "~TILDE"));
  std::vector<std::string> seen;
  for (const char* caller : {"1ST USER", "~TILDE"}) {
    board.check([&] { seen.push_back(board.recordLine()); });
    board.press(keys::Escape);
    board.f10(caller);
  }
  board.fake.keys.type("1st user\r");
  board.check([&] { seen.push_back(board.recordLine()); });
  board.press(keys::Escape);
  board.ctrlF1();
  EXPECT_EQ(seen,
            (std::vector<std::string>{Padded("Record  7 of 10", 20), Padded("Record  9 of 10", 20),
                                      Padded("Record  7 of 10", 20)}));
  EXPECT_TRUE(board.fake.keys.empty());
  // Looking up a name that begins with a digit must not leave an index file named after the digit
  // behind.
  EXPECT_FALSE(board.fake.fileExists("PCB/MAIN/PCBNDX.1"));
}

// From column 22 to column 44 there is room for 23 characters. The name therefore loses its last
// two letters and the city its last one, and the labels at column 45 must be whole.
TEST(UserStatisticsScreen, LongNameAndCityAreCoveredByTheRightColumn) {
  Board board(0);
  std::string users = UserBytes("ABCDEFGHIJKLMNOPQRSTUVWXY");
  Put(users, 25, "abcdefghijklmnopqrstuvwx");
  board.fake.writeFile("PCB/MAIN/USERS", users);
  board.check([&] {
    EXPECT_TRUE(TextAt(board.video(), 4, 22, "ABCDEFGHIJKLMNOPQRSTUVW", 11));
    EXPECT_TRUE(TextAt(board.video(), 4, 45, "Last DIR Listing : ", 11));
    EXPECT_TRUE(TextAt(board.video(), 5, 22, "abcdefghijklmnopqrstuvw", 11));
    EXPECT_TRUE(TextAt(board.video(), 5, 45, "Last Date On     : ", 11));
  });
  board.press(keys::Escape);
  // The board has no index for N, so record 1, the one written above, is shown.
  board.f10("NOT INDEXED");  // record 1
}

TEST(UserStatisticsScreen, AmountsOfAnySizeStayInsideTheFrame) {
  // The right column's values have 16 cells before the frame; no amount a record can hold
  // runs over it into the frame or onto the next row.
  Board board(0);
  // The three amounts are the extremes for width: the largest exponent, the smallest exponent with
  // a minus sign, and a whole number of 16 digits. The second needs exactly 16 characters.
  std::string users = UserBytes("USER");
  Put(users, 115, std::string("\0\0\0\0\0\0\0\xFF", 8));                // 2 to the 126th
  Put(users, 216, std::string("\0\0\0\0\0\0\x80\x01", 8));              // -2 to the -128th
  Put(users, 208, std::string("\x00\x58\x57\x91\xA7\x5A\x0C\xB3", 8));  // 16 digits
  board.fake.writeFile("PCB/MAIN/USERS", users);
  board.check([&] {
    for (int row = 2; row <= 21; ++row) {
      EXPECT_TRUE(TextAt(board.video(), row, 1, "\xBA", 14)) << row;
      EXPECT_TRUE(TextAt(board.video(), row, 80, "\xBA", 14)) << row;
    }
    EXPECT_TRUE(TextAt(board.video(), 11, 45, "Daily Download   : 8.507059173E+37", 11));
    EXPECT_TRUE(TextAt(board.video(), 12, 45, "Total Upload     : -2.938735877E-39", 11));
    EXPECT_TRUE(TextAt(board.video(), 13, 45, "Total Download   : 1.2345678901E+15", 11));
    // Text that ran over the end of row 13 would continue at the start of row 14, so that place
    // must be untouched.
    EXPECT_TRUE(TextAt(board.video(), 14, 2, "   ", 1));
  });
  board.press(keys::Escape);
  board.f10("X");
}

// An escape sequence, a bell and a form feed in the name each take one cell per byte and have no
// other effect: the screen is not cleared and the speaker stays silent.
TEST(UserStatisticsScreen, ControlBytesInARecordAreDrawnAsGlyphs) {
  Board board(0);
  std::string users = UserBytes("\x1B[2J\x07\x0C");
  board.fake.writeFile("PCB/MAIN/USERS", users);
  board.check([&] { EXPECT_TRUE(TextAt(board.video(), 4, 22, "\x1B[2J\x07\x0C ", 11)); });
  board.press(keys::Escape);
  board.f10("X");
  EXPECT_EQ(board.fake.speaker.bells(), 0);
}

// A key that can't move rings the bell, and that includes Home on the first record and End on the
// last. The bell counts in the table add up over the whole script, so 4 in the later rows means
// that no further bell rang.
TEST(UserStatisticsScreen, PagingKeysWithTheBellAtBothEnds) {
  Board board(3);
  const struct {
    Key key;
    const char* recordLine;
    int bells;  // bells so far
  } steps[] = {
      {keys::PageUp, "Record  1 of 3", 1},   {keys::Home, "Record  1 of 3", 2},
      {keys::PageDown, "Record  2 of 3", 2}, {keys::PageDown, "Record  3 of 3", 2},
      {keys::PageDown, "Record  3 of 3", 3}, {keys::End, "Record  3 of 3", 4},
      {keys::PageUp, "Record  2 of 3", 4},   {keys::Home, "Record  1 of 3", 4},
      {keys::End, "Record  3 of 3", 4},
  };
  board.check([&] { EXPECT_EQ(board.recordLine(), Padded("Record  1 of 3", 20)); });
  for (const auto& step : steps) {
    board.press(step.key);
    // The step is captured by value because these checks run inside f10, after the loop and its
    // variable have ended.
    board.check([&board, step] {
      EXPECT_EQ(board.recordLine(), Padded(step.recordLine, 20)) << step.recordLine;
      EXPECT_EQ(board.fake.speaker.bells(), step.bells) << step.recordLine;
      // The record is read again, not only its number.
      const std::string name = std::string("USER ") + step.recordLine[8];
      EXPECT_TRUE(CharsAt(board.video(), 4, 22, Padded(name, 23)));
    });
  }
  board.press(keys::Escape);
  board.f10("USER 1");
  EXPECT_TRUE(board.fake.keys.empty());
}

// With no records the screen still shows record 1, as a blank one, and the four paging keys are
// refused. End in particular must not go to record 0.
TEST(UserStatisticsScreen, EmptyUsersFileHasNoRecordToPageTo) {
  Board board(0);
  board.check([&] { EXPECT_EQ(board.recordLine(), Padded("Record  1 of 0", 20)); });
  for (Key key : {keys::End, keys::PageUp, keys::PageDown, keys::Home}) board.press(key);
  board.check([&] {
    EXPECT_EQ(board.recordLine(), Padded("Record  1 of 0", 20));
    EXPECT_EQ(board.fake.speaker.bells(), 4);
    EXPECT_TRUE(TextAt(board.video(), 9, 5, "Security       : 0", 11));
  });
  board.press(keys::Escape);
  board.f10("NOBODY");
  EXPECT_TRUE(board.fake.keys.empty());
}

TEST(UserStatisticsScreen, KeysOutsideTheTableAreDroppedWithoutDrawing) {
  Board board(3);
  // The mark is put in a cell that the statistics leave blank. It survives as long as the screen
  // is not drawn again, so it shows whether a key caused a drawing even when the record stays the
  // same.
  board.check([&] { PrintAt(board.video(), "mark", 0, 21, 2, 11); });
  for (Key key : {Key::Char('a'), keys::F(5), keys::Up, keys::Enter, keys::CtrlF(1)}) {
    board.press(key);
  }
  board.check([&] { EXPECT_TRUE(TextAt(board.video(), 21, 2, "mark", 11)); });
  board.press(keys::PageDown);
  board.check([&] {
    // PageDown draws the screen whole, which wipes the mark. Without this step the mark's survival
    // would prove nothing.
    EXPECT_TRUE(TextAt(board.video(), 21, 2, "    ", 1));
    EXPECT_TRUE(CharsAt(board.video(), 2, 55, "Record  2 of 3"));
  });
  board.press(keys::Escape);
  board.f10("USER 1");
  EXPECT_EQ(board.fake.speaker.bells(), 0);
}

// Two records are added while the screen waits on record 3 of 3. The next PageDown is still judged
// by the old count of 3 and rings the bell, but the drawing after it reads the new count, and from
// there PageDown and End reach the added records.
TEST(UserStatisticsScreen, UsersFileThatGrowsWhileShown) {
  Board board(3);
  board.press(keys::End);
  board.check([&] {
    EXPECT_TRUE(CharsAt(board.video(), 2, 55, "Record  3 of 3"));
    board.appendUser("NEW ONE");
    board.appendUser("NEW TWO");
  });
  // The keys act on the count of the last drawing; that drawing then shows the new count.
  board.press(keys::PageDown);
  board.check([&] {
    EXPECT_TRUE(CharsAt(board.video(), 2, 55, "Record  3 of 5"));
    EXPECT_EQ(board.fake.speaker.bells(), 1);
  });
  board.press(keys::PageDown);
  board.check([&] {
    EXPECT_TRUE(CharsAt(board.video(), 2, 55, "Record  4 of 5"));
    EXPECT_TRUE(CharsAt(board.video(), 4, 22, "NEW ONE "));
  });
  board.press(keys::End);
  board.check([&] { EXPECT_TRUE(CharsAt(board.video(), 4, 22, "NEW TWO ")); });
  board.press(keys::Escape);
  board.f10("USER 1");
  EXPECT_EQ(board.fake.speaker.bells(), 1);
}

// Entries are rounded to the nearest whole number, halves to the even one: 7.5 gives 8, 6.5 gives
// 6, and 0.5 gives 0. Text after a number is ignored and text without one counts as none. A result
// outside 1 to 10 leaves record 5 on the screen without a bell.
TEST(UserStatisticsScreen, JumpPromptEntries) {
  const struct {
    const char* entry;
    const char* recordLine;
  } cases[] = {
      {"7.5", "Record  8 of 10"},  {"6.5", "Record  6 of 10"},   {"0", "Record  5 of 10"},
      {"-3", "Record  5 of 10"},   {"word", "Record  5 of 10"},  {"11", "Record  5 of 10"},
      {"10", "Record  10 of 10"},  {"10.5", "Record  10 of 10"}, {"0.5", "Record  5 of 10"},
      {"  2x", "Record  2 of 10"}, {"40000", "Record  5 of 10"}, {"1e999", "Record  5 of 10"},
      {"", "Record  5 of 10"},     {"1.5", "Record  2 of 10"},
  };
  for (const auto& c : cases) {
    Board board(10);
    board.press(keys::F(3));
    board.check([&] {
      ExpectedScreen want(3);
      want.put(1, 31, "[ User Record # ]", 78);
      want.put(2, 2, "Enter Record Number: ", 11);
      EXPECT_TRUE(want.matches(board.video())) << c.entry;
      EXPECT_EQ(board.video().cursorRow(), 2);
      // The prompt is 21 characters long and starts at column 2, so typing begins at column 23.
      EXPECT_EQ(board.video().cursorColumn(), 23);
    });
    board.fake.keys.type(c.entry);
    board.check([&] { EXPECT_TRUE(TextAt(board.video(), 2, 23, c.entry, 15)) << c.entry; });
    // Enter is queued apart from the entry so that the check between them can see the typed text
    // before the prompt closes.
    board.fake.keys.type("\r");
    board.check([&] { EXPECT_EQ(board.recordLine(), Padded(c.recordLine, 20)) << c.entry; });
    board.press(keys::Escape);
    board.f10("USER 5");
    EXPECT_TRUE(board.fake.keys.empty()) << c.entry;
    EXPECT_EQ(board.fake.speaker.bells(), 0) << c.entry;
  }
}

// The comma makes the whole entry invalid, so neither 3 nor 4 is used. The prompt then reads a
// second entry, and the 7 typed for it decides the record.
TEST(UserStatisticsScreen, JumpEntryWithACommaAsksAgain) {
  Board board(10);
  board.press(keys::F(3));
  board.fake.keys.type("3,4\r7\r");
  board.check([&] { EXPECT_EQ(board.recordLine(), Padded("Record  7 of 10", 20)); });
  board.press(keys::Escape);
  board.f10("USER 5");
  EXPECT_TRUE(board.fake.keys.empty());
}

// The help is a box of 13 rows in place of the statistics. Leaving it must bring back the record
// shown before, so the check after the key looks for record 5 again.
TEST(UserStatisticsScreen, HelpScreenThenTheSameRecord) {
  Board board(10);
  board.press(keys::F(1));
  board.check([&] {
    ExpectedScreen want(13);
    want.put(1, 30, "[ User Help Screen ]", 78);
    want.put(13, 25, "[ Press Any Key To Continue ]", 78);
    const struct {
      int row, column;
      const char* text;
    } lines[] = {
        {3, 5, "PageUp   - Moves Forward One Record"},
        {5, 5, "PageDown - Moves Backwards On Record"},
        {7, 5, "Home     - Moves To First Record"},
        {9, 5, "End      - Moves To Last Record"},
        {11, 5, "F1       - Displays Help Screen"},
        {3, 46, "F2  - Search For User In UserFile"},
        {5, 46, "F3  - Jump To User Record #"},
        {7, 46, "F4  - Print Users Stats"},
        {9, 46, "ESC - Return Back User Display"},
    };
    for (const auto& line : lines) want.put(line.row, line.column, line.text, 11);
    EXPECT_TRUE(want.matches(board.video())) << ScreenDump(board.video());
  });
  board.press(keys::PageDown);  // any key leaves the help screen; it does not page
  board.check([&] { EXPECT_EQ(board.recordLine(), Padded("Record  5 of 10", 20)); });
  board.press(keys::Escape);
  board.f10("USER 5");
  EXPECT_TRUE(board.fake.keys.empty());
}

// Unlike F10, a search does not fall back to record 1: a name that isn't found rings the bell and
// shows a message. An empty or blank entry and a name indexed as record 0 return at once, without
// a message or a bell.
TEST(UserSearchScreen, CtrlF1CellsAndOutcomes) {
  const struct {
    const char* typed;
    const char* recordLine;  // empty: back to the node monitor without the statistics
    bool notFound;
  } cases[] = {
      {"USER 5", "Record  5 of 10", false},
      {"  user 1  ", "Record  1 of 10", false},
      {"U?ER 5", "Record  5 of 10", false},
      {"USER STALE", "Record  500 of 10", false},
      {"USER ZERO", "", false},
      {"USER HIGH", "Record  40000 of 10", false},
      {"", "", false},
      {"   ", "", false},
      {"NOBODY", "", true},
      {"UNKNOWN", "", true},
      {"/ETC/PASSWD", "", true},
      {"?SER 5", "", true},  // a wildcard sorts before "A": PCBNDX.A, missing here
  };
  for (const auto& c : cases) {
    Board board(10);
    board.check([&] {
      ExpectedScreen want(3);
      want.put(1, 32, "[ User Search ]", 78);
      want.put(2, 2, "Enter Users Name: ", 11);
      EXPECT_TRUE(want.matches(board.video())) << c.typed;
      EXPECT_EQ(board.video().cursorColumn(), 20);
    });
    board.fake.keys.type(c.typed);
    board.check([&] { EXPECT_TRUE(TextAt(board.video(), 2, 20, c.typed, 15)) << c.typed; });
    board.fake.keys.type("\r");
    // The outcome decides which keys the script needs: Escape to leave the statistics, any key to
    // leave the message, or none when the search simply returns.
    if (*c.recordLine != '\0') {
      board.check([&] { EXPECT_EQ(board.recordLine(), Padded(c.recordLine, 20)) << c.typed; });
      board.press(keys::Escape);
    } else if (c.notFound) {
      board.check([&] {
        // The bell has already rung by the time the message waits for its key.
        EXPECT_EQ(board.fake.speaker.bells(), 1) << c.typed;
        ExpectedScreen want(3);
        want.put(1, 32, "[ User Search ]", 78);
        want.put(2, 2, "User Not Found! ", 11);
        want.put(3, 25, "[ Press Any Key To Continue ]", 78);
        EXPECT_TRUE(want.matches(board.video())) << c.typed;
      });
      board.press(Key::Char('x'));
    }
    board.press(keys::F(10));  // left for the node monitor
    board.ctrlF1();
    // The F10 queued last must still be there. A smaller count would mean that the search took a
    // key meant for the monitor, a larger one that it ended too early.
    EXPECT_EQ(board.fake.keys.remaining(), 1u) << c.typed;
    EXPECT_EQ(board.fake.speaker.bells(), c.notFound ? 1 : 0) << c.typed;
  }
}

TEST(UserSearchScreen, F2FromTheStatisticsScreen) {
  // A name found shows its record; an empty entry leaves for the node monitor.
  Board board(10);
  board.press(keys::F(2));
  board.fake.keys.type("USER 5\r");
  board.check([&] { EXPECT_EQ(board.recordLine(), Padded("Record  5 of 10", 20)); });
  board.press(keys::F(2));
  board.check([&] { EXPECT_TRUE(TextAt(board.video(), 2, 2, "Enter Users Name: ", 11)); });
  // The empty entry ends the statistics screen as well as the search, so the Escape queued next is
  // not read.
  board.fake.keys.type("\r");
  board.press(keys::Escape);  // left for the node monitor
  board.f10("USER 1");
  EXPECT_EQ(board.fake.keys.remaining(), 1u);

  Board notFound(10);
  notFound.press(keys::F(2));
  notFound.fake.keys.type("NOBODY\r");
  // This key answers the message. The search does not return to record 1 afterwards but leaves
  // altogether, so here too the Escape stays in the queue.
  notFound.press(keys::Enter);  // any key on the not-found screen
  notFound.press(keys::Escape);
  notFound.f10("USER 1");
  EXPECT_EQ(notFound.fake.keys.remaining(), 1u);
  EXPECT_EQ(notFound.fake.speaker.bells(), 1);
}

// The board's files this program holds open now: those under the test board's root.
int BoardFilesOpen(const FakePlatform& fake) {
  // The links under /proc name files by their resolved paths, so the root must be resolved too; a
  // symbolic link in the path of the temporary directory would otherwise keep any file from
  // matching.
  const std::filesystem::path root = std::filesystem::canonical(fake.root());
  int open = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // A descriptor can be gone before its link is read. The error code turns that into a skipped
    // entry instead of an exception.
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
    // The slash keeps out a neighbouring directory whose name merely starts the same way, such as
    // /tmp/board12 for a root of /tmp/board1. Sockets and pipes have link texts that don't begin
    // with the root.
    if (!error && target.native().rfind(root.native() + "/", 0) == 0) ++open;
  }
  return open;
}

TEST(UserStatisticsScreen, NoFileStaysOpenWhileAKeyIsAwaited) {
  // The board's nodes keep their access to the users file and the index between drawings.
  Board board(10);
  // The counts are collected here and compared after the run, so the result lists the screens in
  // the order they were visited.
  std::vector<int> open;
  const auto look = [&] { board.check([&] { open.push_back(BoardFilesOpen(board.fake)); }); };
  look();  // the statistics screen
  board.press(keys::F(1));
  look();  // the help screen
  board.press(Key::Char(' '));
  board.press(keys::F(3));
  look();  // the jump prompt
  board.fake.keys.type("2\r");
  // Takes effect before the script starts, not at this place in it, because f10 has yet to run.
  // That does no harm, as the script uses the printer once.
  board.fake.printer.statusByte = 0x10;
  board.press(keys::F(4));
  look();  // the printer's not-ready message
  board.press(Key::Char(' '));
  board.press(keys::F(2));
  look();  // the user search screen
  board.fake.keys.type("NOBODY\r");
  look();  // the not-found screen
  board.press(Key::Char(' '));
  board.f10("USER 5");
  EXPECT_TRUE(board.fake.keys.empty());
  // Six zeros, one for each look: the length of the list also proves that all six waiting points
  // were reached.
  EXPECT_EQ(open, std::vector<int>(6, 0));
}

// A missing index file for one letter means record 1, but a missing directory or an unknown drive
// is a failure that must reach the caller as a RuntimeFailure.
TEST(UserStatisticsScreen, FilesThatCannotBeOpenedAreRuntimeFailures) {
  const struct {
    int line;
    const char* value;
  } cases[] = {
      {config_line::kUsersFile, "C:\\NOWHERE\\USERS"},
      {config_line::kIndexDirectory, "C:\\NOWHERE\\"},
      {config_line::kUsersFile, "Q:\\USERS"},
  };
  for (const auto& c : cases) {
    Board board(3);
    // The path is changed after the board has written its files, so the files exist but the
    // configuration no longer leads to them.
    board.values.config.line(c.line) = c.value;
    // Gives the screen a way out should it open after all; the test then fails because nothing was
    // thrown.
    board.press(keys::Escape);
    EXPECT_THROW(board.f10("USER 1"), RuntimeFailure) << c.value;
  }
}

}  // namespace
}  // namespace bellwort
