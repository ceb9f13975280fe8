/*
 * Runs the security level list and its printout on a fake platform whose key queue serves as the
 * script: a key answers a prompt, and an Action looks at the screen, or changes the printer or the
 * file, while the program waits. A test therefore queues its whole script before Board::run, and
 * checks the output, the bells and the left-over keys after it. The parser and the layout of the
 * printed lines are also called directly, without a platform. ExpectedPrintout builds the paper
 * text independently of the tested code, so whole printouts can be compared with it.
 */
#include "monitor/lists/security_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "monitor/lists/lists.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "testkit/text_files.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::BlankFrom;
using testing::CharsAt;
using testing::FakePlatform;
using testing::ScreenDump;
using testing::TextAt;

// Prompts stand centred in row 23 at column (80 - length) / 2, rounded down: this one has 73
// characters and starts at column 3, the full page prompt has 51 and starts at column 14. A change
// of wording moves the column the tests expect.
constexpr char kEndPrompt[] =
    "[ End Of Security Levels Press. F1 To Print Them Or Any Key To Continue ]";
constexpr char kFullPrompt[] = "[ Screen Full. ESC To Quit Or Any Key To Continue ]";

std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}

// A PWRD file whose line i (from 1) reads ",i,60,500,1".
std::string NumberedLines(int count) {
  std::string bytes;
  // The level equals the line number, so a row on the screen or on paper tells which file line it
  // came from.
  for (int i = 1; i <= count; ++i) bytes += "," + std::to_string(i) + ",60,500,1\r\n";
  return bytes;
}

struct Board {
  FakePlatform fake;
  ProgramValues values;
  explicit Board(const std::string& pwrd) {
    fake.writeFile("PCB/MAIN/PWRD", pwrd);
    values.config.line(10) = "C:\\PCB\\MAIN\\PWRD";
  }
  void run() { ShowSecurityLevels(fake.platform(), values); }
};

// The first field is skipped, the next three become level, time and K-bytes, and whatever follows
// is ignored. A number is read up to the first character that cannot belong to it, so "42x" gives
// 42 and "x1" gives 0. Sizes are held to twelve nines either way: 1e300 becomes 999999999999.
TEST(ParseSecurityLevelLine, FieldsTwoToFourAfterThePassword) {
  struct Case {
    const char* line;
    SecurityLevel want;
  } cases[] = {
      {",10,60,500,1", {10, 60, 500}},
      // The password field, whatever it holds, is passed over.
      {"AB,10,60,500,1", {10, 60, 500}},
      {"SECRET,100,120,9999,1200,0,0,0,0,0,N,N,N,N,N,0,0,N", {100, 120, 9999}},
      {"7,20,30,40", {20, 30, 40}},
      {" ,5,6,7", {5, 6, 7}},
      {"X,,9", {0, 9, 0}},
      {"SECRET", {0, 0, 0}},  // no comma: no numbers
      {"123", {0, 0, 0}},
      {",7.5,6.5,0.5", {8, 6, 0}},  // halves go to the even neighbour
      {",-5,-2.5", {-5, -2, 0}},
      {",10", {10, 0, 0}},
      {",,5", {0, 5, 0}},
      {"", {0, 0, 0}},
      {",", {0, 0, 0}},
      {"X", {0, 0, 0}},
      {", 2 0 ,  42x,abc", {20, 42, 0}},  // blanks inside a number are skipped
      {",abc,x1,9", {0, 0, 9}},
      {",70000,-40000,65536", {70000, -40000, 65536}},  // past 16 bits: shown as written
      {",1e300,-1e300,99999999999999999999", {999999999999, -999999999999, 999999999999}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSecurityLevelLine(c.line), c.want) << c.line;
}

TEST(SecurityLevelList, FirstPageLayout) {
  Board board(",10,60,500,1\r\nSECRET,100,120,9999\r\n,7.5,6.5,1\r\n");
  VideoMemory& video = board.fake.video();
  // The checks sit in the queue because the page has to be examined while the list waits at its
  // prompt; the key behind the Action then answers that prompt.
  board.fake.keys.push(Action{[&] {
    EXPECT_TRUE(TextAt(video, 1, 30, "[ Security Levels ]", 78));
    EXPECT_EQ(video.at(1, 1).character, 0xC9);  // double-line frame
    EXPECT_EQ(video.at(23, 80).character, 0xBC);
    EXPECT_EQ(video.at(23, 80).attribute, 14);
    EXPECT_TRUE(TextAt(video, 3, 10, "Security Level", 13));
    EXPECT_TRUE(TextAt(video, 3, 34, "Time Allowed", 13));
    EXPECT_TRUE(TextAt(video, 3, 55, "K-Bytes Allowed", 13));
    EXPECT_TRUE(TextAt(video, 5, 16, "10", 11));
    EXPECT_TRUE(TextAt(video, 5, 39, "60", 11));
    EXPECT_TRUE(TextAt(video, 5, 61, "500", 11));
    // A line that carries a password: its numbers, and the password nowhere.
    EXPECT_TRUE(TextAt(video, 6, 16, "100", 11));
    // "100" fills columns 16 to 18, so a blank in column 19 shows that nothing trails the number.
    // The same is done after the other values, where a fraction such as the .5 of 7.5 would
    // otherwise go unnoticed.
    EXPECT_TRUE(CharsAt(video, 6, 19, " "));
    EXPECT_TRUE(TextAt(video, 6, 39, "120", 11));
    EXPECT_TRUE(TextAt(video, 6, 61, "9999", 11));
    EXPECT_TRUE(CharsAt(video, 6, 65, " "));
    EXPECT_EQ(ScreenDump(video).find("SECRET"), std::string::npos);
    EXPECT_TRUE(TextAt(video, 7, 16, "8", 11));
    EXPECT_TRUE(CharsAt(video, 7, 17, " "));
    EXPECT_TRUE(TextAt(video, 7, 39, "6", 11));
    EXPECT_TRUE(CharsAt(video, 7, 40, " "));
    EXPECT_TRUE(TextAt(video, 7, 61, "1", 11));
    EXPECT_TRUE(CharsAt(video, 7, 62, " "));
    // Columns 2 to 79 only, since the frame holds columns 1 and 80.
    EXPECT_TRUE(CharsAt(video, 8, 2, Blanks(78)));
    EXPECT_TRUE(TextAt(video, 23, 3, kEndPrompt, 78));
  }});
  // A key other than F1 at the end prompt leaves the list without printing.
  board.fake.keys.type("x");
  board.run();
  EXPECT_TRUE(board.fake.keys.empty());
  EXPECT_EQ(board.fake.printer.output, "");
}

// Data rows run from 5 to 21, which makes seventeen a page. The full page prompt comes as soon as
// row 21 is filled, without a look at whether more lines follow, so a file of exactly 17 lines
// still gets a second page with the heading and no data.
TEST(SecurityLevelList, PagesOfSeventeenLines) {
  struct Case {
    int lines;
    int secondPageRows;  // data rows on the page after the first
  } cases[] = {{17, 0}, {18, 1}, {35, 1}};
  for (const Case& c : cases) {
    Board board(NumberedLines(c.lines));
    VideoMemory& video = board.fake.video();
    board.fake.keys.push(Action{[&] {
      EXPECT_TRUE(TextAt(video, 21, 16, "17", 11)) << c.lines;
      EXPECT_TRUE(TextAt(video, 23, 14, kFullPrompt, 78)) << ScreenDump(video);
    }});
    board.fake.keys.type(" ");
    if (c.lines > 34) {
      board.fake.keys.push(Action{[&] { EXPECT_TRUE(TextAt(video, 21, 16, "34", 11)); }});
      board.fake.keys.type(" ");
    }
    board.fake.keys.push(Action{[&] {
      EXPECT_TRUE(TextAt(video, 3, 10, "Security Level", 13)) << c.lines;
      if (c.secondPageRows == 1) {
        EXPECT_TRUE(TextAt(video, 5, 16, std::to_string(c.lines), 11)) << ScreenDump(video);
        EXPECT_TRUE(CharsAt(video, 6, 2, Blanks(78)));
      } else {
        EXPECT_TRUE(CharsAt(video, 5, 2, Blanks(78))) << ScreenDump(video);
      }
      EXPECT_TRUE(TextAt(video, 23, 3, kEndPrompt, 78)) << c.lines;
    }});
    board.fake.keys.push(keys::Escape);
    board.run();
    EXPECT_TRUE(board.fake.keys.empty()) << c.lines;
  }
}

// Twenty lines leave three for a second page, but the only key queued is the ESC that answers the
// first prompt.
TEST(SecurityLevelList, EscapeOnAFullPageEndsTheList) {
  Board board(NumberedLines(20));
  board.fake.keys.push(keys::Escape);
  board.run();
  EXPECT_TRUE(board.fake.keys.empty());
  EXPECT_EQ(board.fake.printer.output, "");
}

TEST(SecurityLevelList, EmptyFileShowsTheEndPromptAtOnce) {
  Board board("");
  VideoMemory& video = board.fake.video();
  board.fake.keys.push(Action{[&] {
    EXPECT_TRUE(CharsAt(video, 5, 2, Blanks(78)));
    EXPECT_TRUE(TextAt(video, 23, 3, kEndPrompt, 78));
  }});
  // F1 works without any data too: the paper gets the title, the empty line and the heading.
  board.fake.keys.push(keys::F(1));
  board.run();
  EXPECT_EQ(board.fake.printer.output, Blanks(30) + " Security Levels \r\n\r\n" + Blanks(9) +
                                           "Security Level           Time Allowed         "
                                           "K-Bytes Allowed\r\n");
}

TEST(SecurityLevelList, EndsAtADosEndOfFileMark) {
  // The mark ends the file wherever it stands: after the last line end, or straight after 1500,
  // where that line still counts but the ",30,1,1" behind it does not. The third file has no mark
  // and must give the same two levels.
  for (const char* bytes :
       {",10,60,500\r\n,20,90,1500\r\n\x1A", ",10,60,500\r\n,20,90,1500\x1A\r\n,30,1,1\r\n",
        ",10,60,500\r\n,20,90,1500\r\n"}) {
    Board board(bytes);
    VideoMemory& video = board.fake.video();
    board.fake.keys.push(Action{[&] {
      EXPECT_TRUE(TextAt(video, 6, 61, "1500", 11));
      EXPECT_TRUE(CharsAt(video, 7, 2, Blanks(78))) << ScreenDump(video);
    }});
    board.fake.keys.push(keys::F(1));
    board.run();
    // The title, the empty line, the heading and the two levels.
    const std::string& out = board.fake.printer.output;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5);
    EXPECT_EQ(out.find('\x1A'), std::string::npos);
  }
}

TEST(SecurityLevelList, MissingOrUnreadableFileIsARunTimeFailure) {
  // A name that does not exist, an empty name and a drive without the file; the good PWRD that
  // Board wrote must not be used instead.
  for (const char* name : {"C:\\PCB\\MAIN\\NOPWRD", "", "Q:\\PWRD"}) {
    Board board(",10,60,500\r\n");
    board.values.config.line(10) = name;
    EXPECT_THROW(board.run(), RuntimeFailure) << name;
  }
}

// An endless line fails the list where it stands, after the lines before it were shown.
TEST(SecurityLevelList, ALineWithNoEndIsARunTimeFailure) {
  for (const testing::EndlessText& endless : testing::EndlessTexts()) {
    SCOPED_TRACE(endless.what);
    Board board("");
    // The file Board wrote has to go first, because the endless text is planted under the same
    // path.
    std::filesystem::remove(board.fake.root() / "PCB/MAIN/PWRD");
    endless.plant(board.fake.root() / "PCB/MAIN/PWRD");
    EXPECT_THROW(board.run(), RuntimeFailure);
  }
  Board board(NumberedLines(18));
  // Appending keeps the good lines and adds 1,048,576 digits with no line end. The unnamed stream
  // is closed at the end of this statement, so the bytes are in the file before run reads it.
  std::ofstream(board.fake.root() / "PCB/MAIN/PWRD", std::ios::app) << std::string(1 << 20, '9');
  board.fake.keys.type(" ");
  EXPECT_THROW(board.run(), RuntimeFailure);
  EXPECT_TRUE(board.fake.keys.empty());  // the first page was shown and waited for its key
}

TEST(SecurityLevelPrintout, LineLayout) {
  const std::vector<std::string> printed = SecurityLevelPrintout(
      {",10,60,500,1", ",255,32767,-1", ",70000,1234567,5", "", "SECRET,100,120,9999,1200"});
  // Three lines of title, space and heading, then one line for each of the five file lines; the
  // empty one is not dropped but printed as zeros.
  ASSERT_EQ(printed.size(), 8u);
  EXPECT_EQ(printed[0], Blanks(30) + " Security Levels ");
  EXPECT_EQ(printed[1], "");
  EXPECT_EQ(printed[2],
            Blanks(9) + "Security Level           Time Allowed         K-Bytes Allowed");
  // Values are left-aligned at fixed columns: "10" after 15 blanks, then 2 + 21 = 23 characters on
  // to the time, and 23 more to the K-bytes.
  EXPECT_EQ(printed[3], Blanks(9) + Blanks(6) + "10" + Blanks(21) + "60" + Blanks(21) + "500");
  EXPECT_EQ(printed[4], Blanks(15) + "255" + Blanks(20) + "32767" + Blanks(18) + "-1");
  // Longer numbers than PCBoard keeps still leave the later columns where they belong.
  EXPECT_EQ(printed[5], Blanks(15) + "70000" + Blanks(18) + "1234567" + Blanks(16) + "5");
  EXPECT_EQ(printed[6], Blanks(15) + "0" + Blanks(22) + "0" + Blanks(22) + "0");
  // A password goes to paper no more than to the screen.
  EXPECT_EQ(printed[7], Blanks(15) + "100" + Blanks(20) + "120" + Blanks(20) + "9999");
  for (const std::string& line : printed) EXPECT_EQ(line.find("SECRET"), std::string::npos);
}

// The whole printout of a file of count lines ",i,60,500,1", built here by the block rule.
std::string ExpectedPrintout(int count) {
  const std::string heading =
      Blanks(9) + "Security Level           Time Allowed         K-Bytes Allowed\r\n";
  std::string out = Blanks(30) + " Security Levels \r\n" + "\r\n" + heading;
  for (int i = 1; i <= count; ++i) {
    const std::string s1 = std::to_string(i);
    // The gap shrinks as the level gets longer: "7" is followed by 22 blanks and "63" by 21, so
    // the time starts in column 39 either way.
    out += Blanks(15) + s1 + Blanks(23 - s1.size()) + "60" + Blanks(21) + "500\r\n";
    // A block is 66 lines: at first title, empty line, heading and 63 levels, later two empty
    // lines, heading and 63 levels. The title is not repeated.
    if (i % 63 == 0) out += "\r\n\r\n" + heading;
  }
  return out;
}

TEST(SecurityLevelPrintout, SeventyLinesInBlocksOfSixtySix) {
  Board board(NumberedLines(70));
  board.fake.keys.type("  ");  // past the first four pages: 68 lines
  board.fake.keys.type("  ");
  board.fake.keys.push(keys::F(1));
  board.run();
  const std::string& out = board.fake.printer.output;
  EXPECT_EQ(out, ExpectedPrintout(70));
  // The second heading follows the 63rd data line after two empty lines, 66 lines in.
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < out.size();) {
    const std::size_t end = out.find("\r\n", start);
    lines.push_back(out.substr(start, end - start));
    start = end + 2;
  }
  ASSERT_EQ(lines.size(), 3u + 63u + 3u + 7u);
  // Index 65 is the 63rd level, as the three lines before the data take indexes 0 to 2.
  EXPECT_EQ(lines[65], Blanks(15) + "63" + Blanks(21) + "60" + Blanks(21) + "500");
  EXPECT_EQ(lines[66], "");
  EXPECT_EQ(lines[67], "");
  EXPECT_EQ(lines[68], lines[2]);
  EXPECT_EQ(lines[75], Blanks(15) + "70" + Blanks(21) + "60" + Blanks(21) + "500");
  EXPECT_EQ(board.fake.printer.jobs, 1);
  // Blocks are separated by empty lines alone, with no form feed, and both go out as one job.
  EXPECT_EQ(out.find('\f'), std::string::npos);
}

TEST(SecurityLevelPrintout, HeadingRepeatsAfterEverySixtyThirdLineAlsoTheLast) {
  struct Case {
    int lines;
    std::size_t printed;
  } cases[] = {{62, 3 + 62}, {63, 3 + 63 + 3}, {64, 3 + 63 + 3 + 1}, {126, 3 + 63 + 3 + 63 + 3}};
  for (const Case& c : cases) {
    const std::vector<std::string> fileLines(static_cast<std::size_t>(c.lines), ",1,2,3");
    const std::vector<std::string> printed = SecurityLevelPrintout(fileLines);
    ASSERT_EQ(printed.size(), c.printed) << c.lines;
    // After an exact multiple of 63 the printout ends with two empty lines and a heading that has
    // no levels below it; 126 lines give 3 + 63 + 3 + 63 + 3 = 135.
    if (c.lines % 63 == 0) {
      EXPECT_EQ(printed[c.printed - 3], "") << c.lines;
      EXPECT_EQ(printed[c.printed - 2], "") << c.lines;
      EXPECT_EQ(printed.back(), printed[2]) << c.lines;
    } else {
      EXPECT_EQ(printed.back(), Blanks(15) + "1" + Blanks(22) + "2" + Blanks(22) + "3");
    }
  }
}

// The first line refused (a printer that is not ready, a paused spooler queue) and the whole
// printout refused at its end (a spooler that will not take the job) both show the screen.
TEST(SecurityLevelPrintout, PrinterErrorScreenThenEscape) {
  // An empty failAfter sets no limit on the bytes, while 0 refuses the very first one; a nonzero
  // endError makes the end of the job fail instead.
  const struct {
    const char* what;
    std::optional<std::size_t> failAfter;
    int endError;
  } cases[] = {
      {"first line refused", 0, 0},
      {"job refused at its end", {}, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Board board(",10,60,500,1\r\n");
    VideoMemory& video = board.fake.video();
    board.fake.printer.failAfter = c.failAfter;
    board.fake.printer.endError = c.endError;
    board.fake.keys.push(keys::F(1));
    board.fake.keys.push(Action{[&] {
      EXPECT_EQ(board.fake.speaker.bells(), 1);
      EXPECT_TRUE(TextAt(video, 1, 31, "[ PRINTER ERROR ]", 78)) << ScreenDump(video);
      EXPECT_EQ(video.at(1, 1).character, 0xC9);
      EXPECT_EQ(video.at(5, 80).character, 0xBC);
      EXPECT_TRUE(
          TextAt(video, 3, 11, " Check And Make Sure Your Printer Is Online And Has Paper ", 15));
      EXPECT_TRUE(TextAt(video, 5, 17, "[ Press ESC not to print or any key to print ]", 78));
      // The box is five rows high and the rest of the list must be cleared from below it.
      EXPECT_TRUE(BlankFrom(video, 6, 1));
    }});
    board.fake.keys.push(keys::Escape);
    board.run();
    EXPECT_TRUE(board.fake.keys.empty());
    // Where the job fails at its end, the lines have already been sent, so only the first case
    // expects no output.
    if (c.failAfter) {
      EXPECT_EQ(board.fake.printer.output, "");
    }

    // Abandoned: a failure of a later command goes to the general handling again.
    board.values.config.line(10) = "C:\\GONE";
    EXPECT_THROW(board.run(), RuntimeFailure);
    EXPECT_EQ(board.fake.speaker.bells(), 1);
  }
}

TEST(SecurityLevelPrintout, AnyKeyPrintsAgainFromTheStart) {
  Board board(NumberedLines(3));
  const std::string whole = ExpectedPrintout(3);
  // The last line is 66 bytes long, so a limit ten bytes short of the end falls inside it.
  board.fake.printer.failAfter = whole.size() - 10;  // paper runs out in the last line
  board.fake.keys.push(keys::F(1));
  board.fake.keys.push(Action{[&] { board.fake.printer.failAfter.reset(); }});
  board.fake.keys.type("p");
  board.run();
  const std::size_t firstTry = whole.rfind(Blanks(15) + "3");
  EXPECT_EQ(board.fake.printer.output, whole.substr(0, firstTry) + whole);
  EXPECT_EQ(board.fake.printer.abandoned, 1);
  EXPECT_EQ(board.fake.printer.jobs, 1);
  // Each try opens a job under the same name, but only the second counts as finished; the first is
  // counted as abandoned.
  EXPECT_EQ(board.fake.printer.jobNames,
            (std::vector<std::string>{"Bellwort Security Levels", "Bellwort Security Levels"}));
  EXPECT_EQ(board.fake.speaker.bells(), 1);
  EXPECT_TRUE(board.fake.keys.empty());
}

TEST(SecurityLevelPrintout, FileGoneBeforeTheRetryShowsTheErrorScreenAgain) {
  Board board(NumberedLines(2));
  board.fake.printer.failAfter = 0;
  board.fake.keys.push(keys::F(1));
  board.fake.keys.push(Action{[&] {
    // With the printer working again, the second error screen can only come from the missing file,
    // which shows that a retry reads PWRD anew. Here the failure is answered on the screen instead
    // of leaving run as an exception.
    board.fake.printer.failAfter.reset();
    std::filesystem::remove(board.fake.root() / "PCB/MAIN/PWRD");
  }});
  board.fake.keys.type("p");
  board.fake.keys.push(
      Action{[&] { EXPECT_TRUE(TextAt(board.fake.video(), 1, 31, "[ PRINTER ERROR ]", 78)); }});
  board.fake.keys.push(keys::Escape);
  board.run();
  EXPECT_EQ(board.fake.speaker.bells(), 2);
  EXPECT_EQ(board.fake.printer.output, "");
}

}  // namespace
}  // namespace bellwort
