/*
 * Runs the caller list screen on a fake platform and checks the cells it draws, the command it
 * starts and the lists it leaves behind. A test first queues its keys, with actions among them
 * that look at the screen at that point, and then calls run(), which works through the queue.
 * Where a test checks that the queue is empty, it proves that the actions really ran and that the
 * screen asked for no fewer keys than expected.
 */
#include <gtest/gtest.h>

#include <string>

#include "monitor/lists/lists.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "testkit/text_files.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::CharsAt;
using testing::FakePlatform;
using testing::NumberedLines;
using testing::ScreenDump;
using testing::TextAt;

constexpr char kPrompt[] = "[ Press F1 To Edit Callers List Or Any Key To Continue ]";

struct Board {
  FakePlatform fake;
  ProgramValues values;
  Board() {
    values.config.line(8) = "C:\\BELLWORT.CAL";
    for (int i = 0; i < 10; ++i) {
      values.workingList[i] = values.displayList[i] = "CALLER " + std::to_string(i + 1);
    }
  }
  void run() { ShowCallerSearchList(fake.platform(), values); }
};

// Entry i stands on row i + 5, so index 2 is row 7 and index 9 is row 14. The dot at index 3 is
// the same in both lists and shows without FOUND.
TEST(CallerSearchList, ScreenWithAFoundName) {
  Board board;
  board.values.workingList[2] = " ";  // seen on a node
  board.values.displayList[2] = "JOHN SMITH";
  board.values.workingList[3] = board.values.displayList[3] = ".";
  VideoMemory& video = board.fake.video();
  board.fake.keys.push(Action{[&] {
    EXPECT_EQ(video.at(1, 1).character, 0xC9);
    EXPECT_EQ(video.at(17, 80).character, 0xBC);
    EXPECT_EQ(video.at(17, 80).attribute, 14);
    EXPECT_TRUE(TextAt(video, 1, 32, "[ Caller List ]", 78));
    EXPECT_TRUE(TextAt(video, 3, 10, "Caller Name", 13));
    EXPECT_TRUE(TextAt(video, 3, 55, "Status", 13));
    EXPECT_TRUE(TextAt(video, 7, 10, "JOHN SMITH", 11));
    EXPECT_TRUE(TextAt(video, 7, 55, "FOUND", 11));
    EXPECT_TRUE(TextAt(video, 8, 10, ".", 11));
    for (int row : {5, 6, 8, 9, 10, 11, 12, 13, 14}) {
      EXPECT_TRUE(CharsAt(video, row, 55, std::string(25, ' '))) << row;
    }
    EXPECT_TRUE(TextAt(video, 14, 10, "CALLER 10", 11));
    EXPECT_TRUE(CharsAt(video, 15, 2, std::string(78, ' ')));  // no search name pending
    EXPECT_TRUE(TextAt(video, 17, 12, kPrompt, 78)) << ScreenDump(video);
  }});
  board.fake.keys.push(keys::Escape);
  board.run();
  EXPECT_TRUE(board.fake.keys.empty());
  EXPECT_TRUE(board.fake.commands.lines.empty());
}

TEST(CallerSearchList, SearchNameAndLongNames) {
  Board board;
  board.values.searchName = "SYSOP";
  board.values.workingList[0] = " ";
  board.values.displayList[0] = std::string(44, 'A') + "BCDEFGHIJ";  // runs past column 55
  VideoMemory& video = board.fake.video();
  board.fake.keys.push(Action{[&] {
    EXPECT_TRUE(TextAt(video, 15, 10, "SYSOP", 11));
    EXPECT_TRUE(CharsAt(video, 15, 55, "     "));
    // The 44 letters A fill columns 10 to 53 and B takes 54. FOUND covers C to G in columns 55 to
    // 59, and the rest of the name shows again from column 60.
    EXPECT_TRUE(CharsAt(video, 5, 10, std::string(44, 'A') + "B" + "FOUND" + "HIJ"));
  }});
  board.fake.keys.type("q");
  board.run();
  EXPECT_TRUE(board.fake.keys.empty());
}

TEST(CallerSearchList, F1EditsTheListAndReadsItAgain) {
  Board board;
  board.values.callerSearchSwitch = false;  // off: only shown, never switched on here
  board.values.workingList[2] = " ";
  board.fake.writeFile("BELLWORT.CAL", NumberedLines("OLD ", 10));
  board.fake.commands.onCommand = [&](const std::string& line) {
    if (line == "FINDLST") board.fake.writeFile("BELLWORT.CAL", NumberedLines("NEW ", 12));
  };
  VideoMemory& video = board.fake.video();
  board.fake.keys.push(keys::F(1));
  board.fake.keys.push(Action{[&] {
    EXPECT_TRUE(TextAt(video, 7, 10, "NEW 3", 11)) << ScreenDump(video);
    // Both lists are filled from the file, so the blank that marked index 2 is gone and no row
    // says FOUND.
    for (int row = 5; row <= 14; ++row) EXPECT_TRUE(CharsAt(video, row, 55, "     ")) << row;
    EXPECT_TRUE(TextAt(video, 14, 10, "NEW 10", 11));
    EXPECT_TRUE(TextAt(video, 17, 12, kPrompt, 78));
  }});
  board.fake.keys.push(keys::Enter);
  board.run();
  EXPECT_EQ(board.fake.commands.lines, std::vector<std::string>{"FINDLST"});
  EXPECT_EQ(board.values.workingList[2], "NEW 3");
  EXPECT_EQ(board.values.displayList[9], "NEW 10");
  EXPECT_FALSE(board.values.callerSearchSwitch);
  EXPECT_TRUE(board.fake.keys.empty());
}

// A missing file, an empty name and a file of two lines all end in the same failure. The command
// list shows that the editor ran before the reading failed.
TEST(CallerSearchList, ListThatCannotBeReadAfterTheEditor) {
  struct Case {
    const char* line8;
    const char* file;  // nullptr: none written
  } cases[] = {
      {"C:\\BELLWORT.CAL", nullptr},
      {"", nullptr},
      {"C:\\BELLWORT.CAL", "ONE\r\nTWO\r\n"},
  };
  for (const Case& c : cases) {
    Board board;
    board.values.config.line(8) = c.line8;
    if (c.file != nullptr) board.fake.writeFile("BELLWORT.CAL", c.file);
    board.fake.keys.push(keys::F(1));
    EXPECT_THROW(board.run(), RuntimeFailure) << c.line8;
    EXPECT_EQ(board.fake.commands.lines, std::vector<std::string>{"FINDLST"});
  }
}

}  // namespace
}  // namespace bellwort
