/*
 * Runs ViewCallerLog against a fake board and checks the text screen it leaves at each key wait.
 * Tests write the node logs, queue screen checks paired with the key that answers each screen, and
 * then call the viewer, which works through that script in one go. The order of queuing is
 * therefore the order of screens, and an empty key queue afterwards shows that the whole script
 * was used. Logs are 64-byte records shown newest first, up to 20 to a page in rows 2 to 21, with
 * row 23 holding the key line or the end prompt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "monitor/viewers/viewers.h"
#include "toolkit/failure.h"
#include "viewer_fixture.h"

namespace bellwort {
namespace {

using testing::LogOf;
using testing::LogRecord;
using testing::LogRowsShow;
using testing::LogText;
using testing::RowsBlank;
using testing::TextAt;
using testing::ViewerBoard;

// The double horizontal line of the DOS character set, for columns 70 to 77, where the frame
// resumes after the end prompt.
const std::string kEndLineCells(8, static_cast<char>(205));

// One screenful as the sysop sees it: the newest record shown, how many lines, and whether
// the end prompt or the key line closes it.
struct Page {
  // The record number expected on row 2, counting down from there. It is 0 on a page that has no
  // lines.
  int newest;
  int lines;
  bool endPrompt;
};

// Five lines fill rows 2 to 6 and leave 7 to 21 blank. With 20 lines the blank range runs from 22
// to 21 and so is empty. Row 22 is checked from column 2, as it lies outside the log area.
void ExpectPage(const VideoMemory& video, int node, const Page& page) {
  EXPECT_TRUE(TextAt(video, 1, 29, "[ Callers Log Viewer ]", 78));
  EXPECT_TRUE(TextAt(video, 1, 65, "[ Node #" + std::to_string(node) + " ]", 14));
  EXPECT_TRUE(LogRowsShow(video, 2, node, page.newest, page.lines));
  EXPECT_TRUE(RowsBlank(video, 2 + page.lines, 21, 5));
  EXPECT_TRUE(RowsBlank(video, 22, 22, 2));
  if (page.endPrompt) {
    EXPECT_TRUE(TextAt(video, 23, 2, std::string(7, static_cast<char>(205)), 14));
    EXPECT_TRUE(TextAt(video, 23, 9, testing::kLogEndPrompt, 78));
    EXPECT_TRUE(TextAt(video, 23, 70, kEndLineCells, 14));
  } else {
    EXPECT_TRUE(TextAt(video, 23, 5, testing::kKeyLine, 78));
  }
}

// 45 records make pages that start at 45, 25 and 5. Exactly 20 records still close with the key
// line, and the end prompt then comes on a page of its own without lines.
TEST(CallerLogViewer, PagesNewestFirst) {
  struct Case {
    int records;
    std::vector<Page> pages;
  } cases[] = {
      {5, {{5, 5, true}}},
      {20, {{20, 20, false}, {0, 0, true}}},
      {45, {{45, 20, false}, {25, 20, false}, {5, 5, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    ViewerBoard board;
    board.writeLog(1, LogOf(1, c.records));
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
      const bool last = i + 1 == c.pages.size();
      // The check runs later, inside ViewCallerLog, when this loop is over, so i is captured by
      // value. The board and c outlive the call and can be held by reference.
      board.at([&, i] { ExpectPage(board.fake.video(), 1, c.pages[i]); },
               last ? keys::Escape : Key::Char(' '));
    }
    ViewCallerLog(board.fake.platform(), board.values);
    EXPECT_TRUE(board.fake.keys.empty());
    EXPECT_EQ(board.values.selectedNode, "1");
  }
}

TEST(CallerLogViewer, FrameAndColours) {
  ViewerBoard board;
  board.writeLog(1, LogOf(1, 3));
  board.at(
      [&] {
        const VideoMemory& video = board.fake.video();
        EXPECT_EQ(video.at(1, 1), (Cell{0xC9, 14}));
        EXPECT_EQ(video.at(1, 80), (Cell{0xBB, 14}));
        EXPECT_EQ(video.at(12, 1), (Cell{0xBA, 14}));
        EXPECT_EQ(video.at(23, 80), (Cell{0xBC, 14}));
        EXPECT_EQ(video.at(24, 1).character, ' ');
        EXPECT_TRUE(testing::AttributeRun(video, 22, 2, 78, 1));
        EXPECT_TRUE(TextAt(video, 1, 2, std::string(27, static_cast<char>(205)), 14));
      },
      keys::Escape);
  ViewCallerLog(board.fake.platform(), board.values);
}

// Lengths are divided by 64 and halves go to the even count: 680 bytes are 10.625 and give 11, 672
// are 10.5 and give 10, 736 are 11.5 and give 12.
TEST(CallerLogViewer, RecordCountFromLength) {
  struct Case {
    int fullRecords;
    int extraBytes;
    int shown;
  } cases[] = {{10, 40, 11}, {10, 32, 10}, {11, 32, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullRecords * 64 + c.extraBytes);
    ViewerBoard board;
    const std::string partial = LogRecord(LogText(1, c.fullRecords + 1));
    board.writeLog(1, LogOf(1, c.fullRecords) + partial.substr(0, c.extraBytes));
    board.at(
        [&] {
          const VideoMemory& video = board.fake.video();
          int row = 2;
          // A partial record that counts is the newest, so it takes row 2 and pushes the full ones
          // down to row 3. One that does not count leaves no trace, and row 2 shows the last full
          // record.
          if (c.shown > c.fullRecords) {
            // The piece of a record at the end shows what it holds and nothing after it.
            EXPECT_TRUE(TextAt(video, 2, 5, partial.substr(0, c.extraBytes), 11));
            EXPECT_TRUE(RowsBlank(video, 2, 2, 5 + c.extraBytes));
            row = 3;
          }
          EXPECT_TRUE(LogRowsShow(video, row, 1, c.fullRecords, c.fullRecords));
          EXPECT_TRUE(RowsBlank(video, 2 + c.shown, 21, 5));
          EXPECT_TRUE(TextAt(video, 23, 9, testing::kLogEndPrompt, 78));
        },
        keys::Escape);
    ViewCallerLog(board.fake.platform(), board.values);
  }
}

TEST(CallerLogViewer, TextEndsAtZeroByteAndShowsControlBytesAsCells) {
  ViewerBoard board;
  std::string controls;
  // Zero is left out because it would end the text. The bytes added after the loop include an
  // escape sequence, which must appear as plain cells and not act on the screen.
  for (int c = 1; c < 32; ++c) controls.push_back(static_cast<char>(c));
  controls += "\x7f\x1b[2J\xff";
  // The length 19 keeps the text behind the zero byte in the record; without it the literal would
  // stop at VISIBLE and the test would prove nothing. The control bytes are written last and so
  // appear on row 2.
  board.writeLog(1, LogRecord(std::string("VISIBLE\0hidden part", 19)) + LogRecord(controls));
  board.at(
      [&] {
        const VideoMemory& video = board.fake.video();
        EXPECT_TRUE(TextAt(video, 2, 5, controls, 11));
        EXPECT_TRUE(TextAt(video, 3, 5, "VISIBLE", 11));
        EXPECT_TRUE(RowsBlank(video, 3, 3, 12));
      },
      keys::Escape);
  ViewCallerLog(board.fake.platform(), board.values);
}

TEST(CallerLogViewer, MissingOrEmptyLogReturnsAtOnce) {
  for (bool exists : {false, true}) {
    ViewerBoard board;
    if (exists) board.writeLog(1, "");
    board.values.selectedNode = "1";
    ViewCallerLog(board.fake.platform(), board.values);  // waits for no key
    // A missing log reads as an empty one and is not made on the board.
    EXPECT_EQ(board.fake.fileExists(board.logPath(1)), exists);
    if (exists) {
      EXPECT_EQ(board.fake.readFile(board.logPath(1)), "");
    }
    EXPECT_TRUE(board.fake.speaker.events.empty());
  }
}

TEST(CallerLogViewer, NodeSwitch) {
  struct Case {
    const char* name;
    std::string selected;
    char key;
    int shownNode;
    bool tone;
  } cases[] = {
      {"plus to the next node", "1", '+', 2, false},
      {"plus on the highest node", "3", '+', 3, true},
      {"minus to the previous node", "3", '-', 2, false},
      {"minus on node 1", "1", '-', 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerBoard board(3);
    // Each log has a different length, so the newest number shows which node was read. Node 2 has
    // 27 records: 20 on the first page, then 7 on the next, which is the 5 + shownNode expected
    // below.
    for (int node = 1; node <= 3; ++node) board.writeLog(node, LogOf(node, 25 + node));
    board.values.selectedNode = c.selected;
    const int from = std::stoi(c.selected);
    board.at([] {}, Key::Char(static_cast<std::uint8_t>(c.key)));
    board.at(
        [&] {
          const VideoMemory& video = board.fake.video();
          EXPECT_TRUE(TextAt(video, 1, 65, "[ Node #" + std::to_string(c.shownNode) + " ]", 14));
          EXPECT_TRUE(LogRowsShow(video, 2, c.shownNode, 25 + c.shownNode, 20));
          EXPECT_TRUE(TextAt(video, 23, 5, testing::kKeyLine, 78));
          const std::vector<testing::ToneEvent> tones = board.fake.speaker.tones();
          // The tone sounds only when there is no node to move to. The viewer then stays on its
          // node and shows the newest page again.
          if (c.tone) {
            EXPECT_EQ(tones, (std::vector<testing::ToneEvent>{{1500, 2}}));
          } else {
            EXPECT_TRUE(tones.empty());
          }
        },
        Key::Char(' '));
    // The rest of the node's log, then the end prompt.
    board.at(
        [&] {
          EXPECT_TRUE(
              LogRowsShow(board.fake.video(), 2, c.shownNode, 5 + c.shownNode, 5 + c.shownNode));
        },
        keys::Escape);
    ViewCallerLog(board.fake.platform(), board.values);
    EXPECT_TRUE(board.fake.keys.empty());
    // Leaving by ESC keeps the node that was selected before the viewer.
    EXPECT_EQ(board.values.selectedNode, std::to_string(from));
  }
}

// "[ Node #10 ]" covers columns 65 to 76 and "[ Node #9 ]" only 65 to 75, so column 76 must be
// given back to the frame. The log of 20 records likewise fills all the rows that the log of 3
// then has to clear.
TEST(CallerLogViewer, ShorterNodeLabelLeavesNoRemains) {
  ViewerBoard board(10);
  board.writeLog(10, LogOf(10, 20));
  board.writeLog(9, LogOf(9, 3));
  board.values.selectedNode = "10";
  board.at([] {}, Key::Char('-'));
  board.at(
      [&] {
        const VideoMemory& video = board.fake.video();
        EXPECT_TRUE(TextAt(video, 1, 65, "[ Node #9 ]", 14));
        EXPECT_TRUE(TextAt(video, 1, 76, std::string(4, static_cast<char>(205)), 14));
        // The previous node's lines are gone from the rows the short log does not reach.
        EXPECT_TRUE(LogRowsShow(video, 2, 9, 3, 3));
        EXPECT_TRUE(RowsBlank(video, 5, 21, 5));
      },
      keys::Escape);
  ViewCallerLog(board.fake.platform(), board.values);
}

// Node 2 has no log. Opening the viewer on such a node returns at once, but reaching it by "+"
// stops at the end prompt, where F2 and F10 still work and the other keys tried here leave.
TEST(CallerLogViewer, EmptyLogAfterSwitchPrompts) {
  enum class Then { kPrint, kSearch, kLeave };
  struct Case {
    Key key;
    Then then;
  } cases[] = {{keys::F(2), Then::kPrint},
               {keys::F(10), Then::kSearch},
               {Key::Char('x'), Then::kLeave},
               {keys::F(1), Then::kLeave},
               {keys::Escape, Then::kLeave}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.scan + c.key.character);
    ViewerBoard board(3);
    board.writeLog(1, LogOf(1, 20));
    board.at([] {}, Key::Char('+'));
    board.at(
        [&] {
          const VideoMemory& video = board.fake.video();
          EXPECT_TRUE(TextAt(video, 1, 65, "[ Node #2 ]", 14));
          EXPECT_TRUE(TextAt(video, 23, 2, std::string(7, static_cast<char>(205)), 14));
          EXPECT_TRUE(TextAt(video, 23, 9, testing::kLogEndPrompt, 78));
          EXPECT_TRUE(RowsBlank(video, 2, 21, 5));
        },
        c.key);
    if (c.then == Then::kPrint) {
      board.at(
          [&] {
            EXPECT_TRUE(
                TextAt(board.fake.video(), 3, 2, "Node #2 Callers Log Has Been Printed", 11));
          },
          Key::Char(' '));
    }
    if (c.then == Then::kSearch) {
      // Typed text goes into the same queue as the keys, so it must be added after F10 and before
      // the key that closes the result screen.
      board.fake.keys.type("record\r");
      board.at(
          [&] {
            const VideoMemory& video = board.fake.video();
            EXPECT_TRUE(TextAt(video, 1, 29, "[ Callers Log Search ]", 78));
            EXPECT_TRUE(RowsBlank(video, 2, 22, 2));
            EXPECT_TRUE(
                TextAt(video, 23, 17, "[ Search Complete. Press Any Key To Continue ]", 78));
          },
          Key::Char(' '));
    }
    ViewCallerLog(board.fake.platform(), board.values);
    EXPECT_TRUE(board.fake.keys.empty());
    EXPECT_FALSE(board.fake.fileExists(board.logPath(2)));
    EXPECT_FALSE(board.fake.fileExists("$$$$.$$$"));
    // The message says the log was printed, yet an empty log sends nothing to the printer.
    EXPECT_EQ(board.fake.printer.output, "");
    // The restart after the printout or search finds the log empty and goes back to the node
    // monitor, on the node last shown.
    EXPECT_EQ(board.values.selectedNode, c.then == Then::kLeave ? "1" : "2");
  }
}

// Help, print and search after "+" act on the node the label shows, and the viewer comes back
// on that node, which the node monitor then selects.
TEST(CallerLogViewer, CommandsAfterPlusActOnTheNodeShown) {
  struct Case {
    Key key;
    std::string typed;  // at the search entry
    int row, column;
    std::string shown;  // on the command's screen
    int attribute;
  } cases[] = {
      {keys::F(1), "", 1, 23, "[ Callers Log Viewer Help Screen ]", 78},
      {keys::F(2), "", 3, 2, "Node #2 Callers Log Has Been Printed", 11},
      {keys::F(10), "record 0025\r", 2, 5, testing::LogLineShown(2, 25), 11},
  };
  // The two logs differ in length so that a command acting on the wrong node is noticed: "record
  // 0025" exists only in node 2's log, and the printer output must equal that log byte for byte.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.scan);
    ViewerBoard board(3);
    board.writeLog(1, LogOf(1, 20));
    board.writeLog(2, LogOf(2, 25));
    board.at([] {}, Key::Char('+'));
    board.at([] {}, c.key);
    board.fake.keys.type(c.typed);
    board.at(
        [&] { EXPECT_TRUE(TextAt(board.fake.video(), c.row, c.column, c.shown, c.attribute)); },
        Key::Char(' '));
    board.at(
        [&] {
          EXPECT_TRUE(TextAt(board.fake.video(), 1, 65, "[ Node #2 ]", 14));
          EXPECT_TRUE(LogRowsShow(board.fake.video(), 2, 2, 25, 20));
        },
        keys::Escape);
    ViewCallerLog(board.fake.platform(), board.values);
    EXPECT_TRUE(board.fake.keys.empty());
    EXPECT_EQ(board.fake.printer.output, c.key == keys::F(2) ? LogOf(2, 25) : "");
    // ESC after a plain switch restores the node selected before, but here the command has
    // restarted the viewer on node 2, so that is the node ESC goes back to.
    EXPECT_EQ(board.values.selectedNode, "2");
  }
}

// Five records fit on one page, so the end prompt is up at the first key wait. F1, F10 and "+"
// have no effect of their own there: one press ends the viewer, without a tone and with the prompt
// left on screen.
TEST(CallerLogViewer, EndPromptOnlyTakesF2) {
  for (Key key : {keys::F(10), keys::F(1), keys::Escape, Key::Char('+')}) {
    ViewerBoard board;
    board.writeLog(1, LogOf(1, 5));
    board.press(key);
    ViewCallerLog(board.fake.platform(), board.values);
    EXPECT_TRUE(board.fake.keys.empty());
    EXPECT_TRUE(TextAt(board.fake.video(), 23, 9, testing::kLogEndPrompt, 78));
    EXPECT_TRUE(board.fake.speaker.events.empty());
  }
}

TEST(CallerLogViewer, LogChangedWhileShown) {
  const std::string log = LogOf(1, 45);
  struct Case {
    const char* name;
    // Runs while the first page, 45 to 26, is on screen, so the second page meets the changed
    // file. Deleting or growing it must make no difference: the second page still starts at record
    // 25, and the records of a removed log can still be read.
    std::function<void(ViewerBoard&)> change;
    int blankRows;     // leading rows of the second page whose records are gone
    int partialBytes;  // bytes left of the next record, shown on the row after them
  } cases[] = {
      {"deleted", [](ViewerBoard& b) { std::filesystem::remove(b.fake.root() / b.logPath(1)); }, 0,
       0},
      {"grown", [&](ViewerBoard& b) { b.writeLog(1, log + LogOf(1, 50).substr(log.size())); }, 0,
       0},
      {"cut to 10 records",
       [](ViewerBoard& b) { std::filesystem::resize_file(b.fake.root() / b.logPath(1), 640); }, 15,
       0},
      {"cut inside record 11",
       [](ViewerBoard& b) { std::filesystem::resize_file(b.fake.root() / b.logPath(1), 660); }, 14,
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerBoard b;
    b.writeLog(1, log);
    b.at([&] { c.change(b); }, Key::Char(' '));
    b.at(
        [&] {
          const VideoMemory& video = b.fake.video();
          EXPECT_TRUE(RowsBlank(video, 2, 1 + c.blankRows, 5));
          // Cut to 640 bytes, records 25 to 11 are gone: 15 blank rows, then record 10 on row 17.
          // Cut to 660, 20 bytes of record 11 remain: 14 blank rows, the piece on row 16, and
          // again record 10 on row 17. Gone records keep their rows, so newest is 25 less the rows
          // already used.
          int row = 2 + c.blankRows;
          if (c.partialBytes > 0) {
            EXPECT_TRUE(TextAt(video, row, 5, LogText(1, 11).substr(0, 20), 11));
            EXPECT_TRUE(RowsBlank(video, row, row, 25));
            ++row;
          }
          const int newest = 25 - (row - 2);
          EXPECT_TRUE(LogRowsShow(video, row, 1, newest, 22 - row));
          EXPECT_TRUE(TextAt(video, 23, 5, testing::kKeyLine, 78));
        },
        Key::Char(' '));
    b.at([&] { EXPECT_TRUE(LogRowsShow(b.fake.video(), 2, 1, 5, 5)); }, keys::Escape);
    ViewCallerLog(b.fake.platform(), b.values);
    EXPECT_TRUE(b.fake.keys.empty());
  }
}

// The node number is added to the prefix, so node 1 opens CALLER1. A directory of that name gives
// DOS error 5, access denied, and a missing parent directory gives 3, path not found. Only a
// missing log in an existing directory reads as empty.
TEST(CallerLogViewer, LogThatCannotBeOpenedIsARunTimeFailure) {
  struct Case {
    const char* name;
    std::string prefix;
    bool directoryInPlace;
    int dosError;
  } cases[] = {
      {"a directory where the log should be", "C:\\PCB\\CALLER", true, 5},
      {"a directory that does not exist", "C:\\NOWHERE\\CALLER", false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerBoard board;
    board.values.config.line(6) = c.prefix;
    if (c.directoryInPlace) std::filesystem::create_directories(board.fake.root() / "PCB/CALLER1");
    try {
      ViewCallerLog(board.fake.platform(), board.values);
      // Unlike FAIL, this does not return from the test, so the remaining case still runs.
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.dosError(), c.dosError);
    }
  }
}

}  // namespace
}  // namespace bellwort
