// The user statistics printout: the 52 lines byte for byte through the test printer, the
// not-ready message, and a printer that fails part way through.
#include "monitor/users/user_printout.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "monitor/users/user_fixture.h"
#include "testkit/screen_assert.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::Board;
using testing::CharsAt;
using testing::Padded;
using testing::Put;
using testing::ScreenDump;
using testing::TextAt;
using testing::UserBytes;

// The paper for record 5 of 10 of the board's users file, every line ended by CR LF.
std::string PaperForUser5() {
  // These 26 entries are the paper's text lines in order. A field keeps its stored width here, so
  // the name carries 19 trailing blanks and the city 14, while the password becomes one asterisk
  // for each of the six letters of SECRET.
  const char* lines[] = {
      "User statistics for USER 5                   ",
      "Record  5 of 10",
      "City             :TUCSON, AZ              ",
      "Business Phone   :602-555-1212 ",
      "Home Phone       :602-555-3434 ",
      "Password         :******",
      "Security         :20",
      "Expert           :Y",
      "Protocol         :Z",
      "Page length      :23",
      "Reg Ex Date      :12-31-92",
      "Expired Sec      :10",
      "Last In          :5",
      "Delete User      :N",
      "Last DIR Listing :12-31-90",
      "Last Date On     :04-12-91",
      "Last Time On     :13:45",
      "Elapsed Time On  :60",
      "Number Times On  :42",
      "Number Uploads   :12345",
      "Number Downloads :65535",
      "Daily Download   :1",
      "Total Upload     :0.5",
      "Total Download   :1234567",
      "Comment 1        :FIRST COMMENT                 ",
      "Comment 2        :SECOND COMMENT                ",
  };
  std::string paper;
  // The first CR LF ends the text line and the second is the blank line after it, which is how 26
  // entries make 52 lines.
  for (const char* line : lines) paper += std::string(line) + "\r\n\r\n";
  return paper;
}

// Counts line ends, not text: the search resumes two bytes past each CR LF, so two pairs in a row
// count as two lines, and text after the last pair would not be counted.
int CountLines(const std::string& paper) {
  int lines = 0;
  for (std::size_t at = paper.find("\r\n"); at != std::string::npos;
       at = paper.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines;
}

// The whole key script is queued before f10 runs. A check sits in the same queue as the keys, so
// it runs when the program asks for its next key, here after F4 has printed and the statistics are
// drawn again.
TEST(UserPrintout, ReadyPrinterGetsThe52LinesThenTheScreenComesBack) {
  Board board(10);
  board.press(keys::F(4));
  board.check([&] {
    EXPECT_EQ(board.fake.printer.output, PaperForUser5());
    EXPECT_EQ(CountLines(board.fake.printer.output), 52);
    EXPECT_EQ(board.fake.printer.jobs, 1);
    // Drawn again whole: the statistics frame, not the printing box.
    EXPECT_TRUE(TextAt(board.video(), 1, 30, "[ User Statistics ]", 78));
    EXPECT_TRUE(CharsAt(board.video(), 5, 1, "\xBA   City"));
    EXPECT_EQ(board.recordLine(), Padded("Record  5 of 10", 20));
  });
  board.press(keys::Escape);
  board.f10("USER 5");
  // An empty queue shows that the check really ran; a check left in the queue would otherwise let
  // the test pass without looking at anything.
  EXPECT_TRUE(board.fake.keys.empty());
  EXPECT_EQ(board.fake.speaker.bells(), 0);
}

// Each of these status values must count as not ready, and the decision must fall before a job is
// begun: after the run there is neither output nor a finished job.
TEST(UserPrintout, PrinterNotReadySendsNothing) {
  for (const std::uint8_t status :
       std::to_array<std::uint8_t>({0x10, 0x98, 0x00, 0xB0, 0xD0, 0x91})) {
    Board board(10);
    board.fake.printer.statusByte = status;
    board.press(keys::F(4));
    board.check([&] {
      // The box covers rows 1 to 5 only; the statistics stay visible below it.
      EXPECT_TRUE(CharsAt(board.video(), 1, 1, "\xC9\xCD"));
      EXPECT_TRUE(TextAt(board.video(), 1, 27, "[ User Printing Routine ]", 78));
      EXPECT_TRUE(TextAt(board.video(), 3, 1, "\xBA", 14));
      EXPECT_TRUE(TextAt(board.video(), 3, 2, "Printer Is Either Offline Or Not On.", 11));
      // The message has 36 characters and starts at column 2, so it ends at column 37. The 42
      // blanks from column 38 reach column 79, the last cell before the frame.
      EXPECT_TRUE(TextAt(board.video(), 3, 38, std::string(42, ' '), 1));
      EXPECT_TRUE(TextAt(board.video(), 4, 2, std::string(78, ' '), 1));
      EXPECT_TRUE(TextAt(board.video(), 5, 1, "\xC8\xCD", 14));
      EXPECT_TRUE(TextAt(board.video(), 5, 25, "[ Press Any Key To Continue ]", 78));
      EXPECT_TRUE(TextAt(board.video(), 6, 5, "Business Phone : 602-555-1212 ", 11))
          << ScreenDump(board.video());
      EXPECT_TRUE(TextAt(board.video(), 22, 20, "[ Press ESC To Continue Or F1 For Help ]", 78));
    });
    // The space answers the printing box and is used up there. The next check therefore sees the
    // statistics frame drawn again, and Escape then leaves that screen.
    board.press(Key::Char(' '));
    board.check([&] { EXPECT_TRUE(TextAt(board.video(), 1, 30, "[ User Statistics ]", 78)); });
    board.press(keys::Escape);
    board.f10("USER 5");
    EXPECT_EQ(board.fake.printer.output, "") << int{status};
    EXPECT_EQ(board.fake.printer.jobs, 0) << int{status};
    EXPECT_TRUE(board.fake.keys.empty()) << int{status};
  }
}

// Once part of the printout has gone out, a failure is thrown out of f10 as a RuntimeFailure
// carrying the printer's error number. A line that doesn't fit is refused whole, so the output
// ends at a line end.
TEST(UserPrintout, PrinterFailingPartWayIsARuntimeFailure) {
  const std::string paper = PaperForUser5();
  // With a limit of 100 bytes, the first four lines take 47, 2, 17 and 2 bytes, 68 in all. The
  // City line needs 44 more and would end at 112, so the output stops just before it. With a limit
  // one byte short of the whole paper, it is the final blank line that is refused, and its two
  // bytes are missing.
  const struct {
    std::size_t failAfter;
    int error;
    std::size_t sent;  // the whole lines that went out before the failure
  } cases[] = {
      {100, 28, paper.find("City")},
      {paper.size() - 1, 29, paper.size() - 2},
  };
  for (const auto& c : cases) {
    Board board(10);
    board.fake.printer.failAfter = c.failAfter;
    board.fake.printer.failError = c.error;
    board.press(keys::F(4));
    board.press(keys::Escape);
    try {
      board.f10("USER 5");
      ADD_FAILURE() << "no failure after " << c.failAfter;
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.dosError(), c.error) << c.failAfter;
    }
    EXPECT_EQ(board.fake.printer.output, paper.substr(0, c.sent)) << c.failAfter;
    // A job broken off is counted as abandoned and not as finished, so exactly one of the two
    // counters moves.
    EXPECT_EQ(board.fake.printer.jobs, 0) << c.failAfter;
    EXPECT_EQ(board.fake.printer.abandoned, 1) << c.failAfter;
    EXPECT_EQ(board.fake.keys.remaining(), 1u) << c.failAfter;  // not resumed
  }
}

// A printer that takes none of the printout, though its status said ready (a file printer on
// a full device refusing the first line, a spooler refusing the whole job at its end), was
// not ready: the printing box says so and the statistics come back after a key.
TEST(UserPrintout, PrinterTakingNothingSaysItIsNotReady) {
  // The two rows fail at opposite ends of the job. A limit of 0 refuses the first line, so the job
  // is abandoned; with no limit the lines are accepted and the error comes when the job ends, so
  // it counts as ended. Both lead to the message box and not to a RuntimeFailure, unlike a failure
  // after some lines went out.
  const struct {
    const char* what;
    std::optional<std::size_t> failAfter;
    int endError;
    int ended;
    int abandoned;
  } cases[] = {
      {"first line refused", 0, 0, 0, 1},
      {"job refused at its end", {}, 29, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Board board(10);
    board.fake.printer.failAfter = c.failAfter;
    board.fake.printer.endError = c.endError;
    board.press(keys::F(4));
    board.check([&] {
      EXPECT_TRUE(TextAt(board.video(), 1, 27, "[ User Printing Routine ]", 78));
      EXPECT_TRUE(TextAt(board.video(), 3, 2, "Printer Is Either Offline Or Not On.", 11))
          << ScreenDump(board.video());
      EXPECT_TRUE(TextAt(board.video(), 5, 25, "[ Press Any Key To Continue ]", 78));
    });
    board.press(Key::Char(' '));
    board.check([&] { EXPECT_TRUE(TextAt(board.video(), 1, 30, "[ User Statistics ]", 78)); });
    board.press(keys::Escape);
    board.f10("USER 5");
    // A single name in the list shows that the job was started once and not tried again. The
    // name's padding to 25 characters is not part of the job name.
    EXPECT_EQ(board.fake.printer.jobNames, std::vector<std::string>{"Bellwort User USER 5"});
    EXPECT_EQ(board.fake.printer.jobs, c.ended);
    EXPECT_EQ(board.fake.printer.abandoned, c.abandoned);
    EXPECT_TRUE(board.fake.keys.empty());
  }
}

TEST(UserPrintoutLines, FieldsAsThePaperShowsThem) {
  const struct {
    const char* what;
    std::size_t offset;
    std::string stored;
    int line;  // 1 to 52
    std::string text;
  } cases[] = {
      {"25-character name", 0, "ABCDEFGHIJKLMNOPQRSTUVWXY", 1,
       "User statistics for ABCDEFGHIJKLMNOPQRSTUVWXY"},
      {"leading blanks dropped, trailing kept", 0, Padded("   JOHN", 25), 1,
       "User statistics for " + Padded("JOHN", 22)},
      {"blank password", 49, std::string(12, ' '), 11, "Password         :"},
      {"zero byte ends a field", 25, Padded(std::string("AB\0CD", 5), 24), 5,
       "City             :AB"},
      {"control bytes go out as blanks", 123,
       Padded("A\x0C\x1B"
              "E\x7F"
              "B",
              30),
       49, "Comment 1        :" + Padded("A  E B", 30)},
      {"name of zero bytes", 0, std::string(25, '\0'), 1, "User statistics for "},
  };
  for (const auto& c : cases) {
    std::string bytes = UserBytes("USER");
    // The stored bytes fill their field exactly, so nothing of the fixture's own value is left
    // behind and the neighbouring fields keep theirs.
    Put(bytes, c.offset, c.stored);
    const std::vector<std::string> lines = UserPrintoutLines(UserRecord(bytes), 3, 40);
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[static_cast<std::size_t>(c.line - 1)], c.text) << c.what;
    EXPECT_EQ(lines[2], "Record  3 of 40") << c.what;
    for (std::size_t i = 1; i < lines.size(); i += 2) EXPECT_EQ(lines[i], "") << c.what;
  }
}

// Screen and paper agree on a zero byte inside a field: it ends the field on both, so the
// bytes after it (still in the record) are neither shown nor printed.
TEST(UserPrintout, AZeroByteEndsAFieldOnTheScreenAndOnPaperAlike) {
  Board board(10);
  std::string users = board.fake.readFile("PCB/MAIN/USERS");
  // Records are 400 bytes and count from 1, so record 5 starts at byte 1600 and its City at 1625.
  Put(users, 4 * 400 + 25, Padded(std::string("AB\0CD", 5), 24));  // record 5's City
  board.fake.writeFile("PCB/MAIN/USERS", users);
  board.press(keys::F(4));
  board.check([&] {
    EXPECT_TRUE(TextAt(board.video(), 5, 5, "City           : AB", 11))
        << ScreenDump(board.video());
    // The value starts at column 22, so AB takes 22 and 23. The 21 cells from 24 to 44, up to the
    // right column, must be plain interior, with no trace of the bytes behind the zero.
    EXPECT_TRUE(TextAt(board.video(), 5, 24, std::string(21, ' '), 1));
  });
  board.press(keys::Escape);
  board.f10("USER 5");
  EXPECT_NE(board.fake.printer.output.find("City             :AB\r\n"), std::string::npos);
  EXPECT_EQ(board.fake.printer.output.find("CD"), std::string::npos);
}

// The record number keeps a place for its sign: 5 gives two blanks after the word and -7 gives one
// blank and the minus. The count after "of" has no such place. Numbers above 32767 must come out
// positive.
TEST(RecordLineText, OneLeadingBlankWhenNotNegative) {
  EXPECT_EQ(RecordLineText(5, 120), "Record  5 of 120");
  EXPECT_EQ(RecordLineText(-7, 0), "Record -7 of 0");
  EXPECT_EQ(RecordLineText(32767, 32767), "Record  32767 of 32767");
  EXPECT_EQ(RecordLineText(40000, 65535), "Record  40000 of 65535");
}

}  // namespace
}  // namespace bellwort
