/*
 * Runs the node monitor against a scripted clock, keyboard, speaker and disk, and checks its
 * result, its screen, its sounds and the values it hands back. A test first writes a board and
 * queues keys, waits and callbacks on the rig, then calls run(), which plays them in that order;
 * callbacks look at the screen or change the file while the monitor is running. A run ends with a
 * command key and its negative result, with an error code when the file cannot be opened, or with
 * a ProgramEnd exception when the board is lost or empty. The expected numbers rest on one
 * geometry: node lines start on row 3, and a 25-row screen holds 18 of them.
 */
#include "monitor/nodemon/node_monitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "monitor/state/program_end.h"
#include "node_fixtures.h"
#include "testkit/screen_assert.h"
#include "toolkit/basic_rules.h"

namespace bellwort {
namespace {

using testing::AttributeRun;
using testing::CharsAt;
using testing::RowText;
using testing::ScreenDump;
using testing::TextAt;
using testing::nodemon::Board;
using testing::nodemon::Caller;
using testing::nodemon::MonitorRig;
using testing::nodemon::NodeRecord;
using testing::nodemon::WithNode;

// Right-aligned in three places: 5 gives "  5" and 40 gives " 40". A node above 999 would make the
// subtraction wrap around, so boards here stay below that.
std::string NumberColumn(int node) {
  std::string number = std::to_string(node);
  number.insert(0, 3 - number.size(), ' ');
  return number;
}

// Columns 2 to 79 of a node's line.
std::string Line(int node, std::string status, const std::string& caller = "") {
  // Cuts or pads the status to 26, so the caller always starts after 3 + 2 + 26 = 31 characters,
  // in screen column 33.
  status.resize(26, ' ');
  std::string line = NumberColumn(node) + "  " + status + caller;
  line.resize(78, ' ');
  return line;
}

// The node whose line the bar is on, or 0; and the node on the first line.
int HighlightedNode(const VideoMemory& video, int rows) {
  // The last node line is on row rows - 5: row 20 of 25, or row 45 of 50. Testing column 2 is
  // enough to find the bar; the navigation test checks its full width. The number is parsed only
  // on the highlighted row, since std::stoi throws on blank text.
  for (int row = 3; row <= rows - 5; ++row) {
    if (video.at(row, 2).attribute == 112) {
      return std::stoi(video.text(row, 2, 3));
    }
  }
  return 0;
}

// Row 3 is the first node line. std::stoi skips the leading blanks of the number, but throws if no
// number is there, so a board must be on the screen.
int FirstNodeShown(const VideoMemory& video) {
  return std::stoi(video.text(3, 2, 3));
}

// With 18 lines, PAGE DOWN goes first to the window's last line and, from there, a window further.
// From node 5 of 40 it reaches 18, then 36 with 19 on top, then stops at 40 with 40 - 17 = 23 on
// top. PAGE UP mirrors this: from entry node 30 the window is 13 to 30, so it goes to 13 and then
// to 1. A single step past an edge scrolls by one line.
TEST(NodeMonitorNavigation, KeysMoveTheSelectionAndTheWindow) {
  const Key kUp = keys::Up, kDown = keys::Down, kPgUp = keys::PageUp, kPgDn = keys::PageDown,
            kHome = keys::Home, kEnd = keys::End;
  struct Case {
    const char* what;
    int nodes;
    // Put into selectedNode before the run. Text that is no number, or a number outside the board,
    // must start the run on node 1.
    std::string entryNode;
    std::vector<Key> moves;
    int selected;
    int first;
    // Rung when UP or DOWN has nowhere to go and for keys that are no command. Page keys stopped
    // by an end of the board stay silent.
    int bells;
  } cases[] = {
      {"DOWN past the window", 40, "18", {kDown}, 19, 2, 0},
      {"DOWN within", 40, "", {kDown, kDown}, 3, 1, 0},
      {"PAGE DOWN to the last line", 40, "5", {kPgDn}, 18, 1, 0},
      {"PAGE DOWN twice", 40, "5", {kPgDn, kPgDn}, 36, 19, 0},
      {"PAGE DOWN not past the end", 40, "", {kPgDn, kPgDn, kPgDn}, 40, 23, 0},
      {"PAGE UP to the first line", 40, "30", {kPgUp}, 13, 13, 0},
      {"PAGE UP a window up", 40, "30", {kPgUp, kPgUp}, 1, 1, 0},
      {"PAGE UP from the window's top", 40, "", {kEnd, kPgUp, kPgUp}, 5, 5, 0},
      {"UP above the window", 40, "", {kEnd, kPgUp, kUp}, 22, 22, 0},
      {"UP on node 1", 40, "", {kUp}, 1, 1, 1},
      {"DOWN on the last node", 40, "", {kEnd, kDown}, 40, 23, 1},
      {"HOME", 40, "33", {kHome}, 1, 1, 0},
      {"END", 40, "", {kEnd}, 40, 23, 0},
      {"PAGE DOWN when all fit", 10, "", {kPgDn, kPgDn}, 10, 1, 0},
      {"PAGE UP when all fit", 10, "4", {kPgUp, kPgUp}, 1, 1, 0},
      {"END when all fit", 10, "", {kEnd, kDown}, 10, 1, 1},
      {"other keys",
       40,
       "",
       {Key::Char('a'), keys::Tab, Key::Extended(75), keys::ShiftF(1)},
       1,
       1,
       4},
      {"entry node beyond the board", 5, "7", {}, 1, 1, 0},
      {"entry node below 1", 5, "0", {}, 1, 1, 0},
      {"entry node not a number", 5, "abc", {}, 1, 1, 0},
      {"entry node kept in view", 40, "30", {}, 30, 13, 0},
      {"entry node last", 99, "99", {}, 99, 82, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonitorRig rig;
    rig.writeBoard(Board(c.nodes));
    rig.values.selectedNode = c.entryNode;
    for (Key key : c.moves) rig.push(key);
    // ESC ends the run with -2 and leaves the screen in place for the checks below.
    rig.push(keys::Escape);
    ASSERT_EQ(rig.run(), -2);
    EXPECT_EQ(rig.values.selectedNode, std::to_string(c.selected));
    EXPECT_EQ(FirstNodeShown(rig.video()), c.first) << ScreenDump(rig.video());
    EXPECT_EQ(HighlightedNode(rig.video(), 25), c.selected);
    EXPECT_EQ(rig.fake.speaker.bells(), c.bells);
    // A board smaller than the window has one line for each node, so five nodes fill rows 3 to 7.
    const int window = std::min(c.nodes, 18);
    // The bar's row follows from its distance to the window's first node: node 40 with 23 on top
    // is on row 3 + 17 = 20.
    const int row = 3 + c.selected - c.first;
    EXPECT_TRUE(AttributeRun(rig.video(), row, 2, 78, 112));
    // The remaining lines must be in the normal color, which catches a bar left behind at an
    // earlier position.
    for (int other = 3; other < 3 + window; ++other) {
      if (other == row) continue;
      EXPECT_TRUE(AttributeRun(rig.video(), other, 2, 78, 11)) << other;
    }
    // The last line must carry the last number of the window: 23 + 18 - 1 = 40 on row 20.
    EXPECT_TRUE(CharsAt(rig.video(), 3 + window - 1, 2, NumberColumn(c.first + window - 1)));
  }
}

// The track is rows 2 to 20, 19 rows, so with 40 nodes each node is worth 19 / 40 = 0.475 of a
// row. Node 39 comes to 18.525, rounds to 19 and stands on row 20. Node 20 would be exactly 9.5,
// but comes out just below it and rounds to 9, row 10 and not 11. Node 1 rounds to 0 and is held
// on the track's first row, 2.
TEST(NodeMonitorNavigation, ScrollBarFollowsTheSelection) {
  struct Case {
    int nodes;
    std::vector<Key> moves;
    int thumbRow;
  } cases[] = {
      {40, {}, 2},
      {40, {keys::End}, 20},
      {40, {keys::End, keys::Up}, 20},                     // 39 x 0.475 = 18.5 and a bit: 19
      {40, {keys::PageDown, keys::Down, keys::Down}, 10},  // node 20: 9.4999999
      {18, {keys::End}, 20},
  };
  for (const Case& c : cases) {
    MonitorRig rig;
    rig.writeBoard(Board(c.nodes));
    for (Key key : c.moves) rig.push(key);
    rig.push(keys::F(1));
    ASSERT_EQ(rig.run(), -4);
    // Looks at the whole track, so that a second thumb left over from an earlier selection fails
    // too.
    for (int row = 2; row <= 20; ++row) {
      EXPECT_TRUE(TextAt(rig.video(), row, 80, row == c.thumbRow ? "\xB2" : "\xB0", 112))
          << "row " << row << ", thumb on " << c.thumbRow;
    }
  }
}

TEST(NodeMonitorResults, EveryCommandKey) {
  struct Case {
    Key key;
    int result;
  } cases[] = {
      {keys::Enter, -1},     {keys::Escape, -2},     {keys::F(10), -3},     {keys::F(1), -4},
      {keys::F(9), -5},      {keys::F(2), -6},       {keys::F(3), -7},      {keys::F(4), -8},
      {keys::F(5), -9},      {keys::F(6), -10},      {keys::F(8), -11},     {keys::F(7), -12},
      {keys::CtrlF(1), -13}, {keys::CtrlF(2), -14},  {keys::CtrlF(3), -15}, {keys::CtrlF(4), -16},
      {keys::CtrlF(5), -17}, {keys::CtrlF(6), -18},  {keys::CtrlF(7), -19}, {keys::CtrlF(8), -20},
      {keys::CtrlF(9), -21}, {keys::CtrlF(10), -22}, {keys::AltF(1), -23},
  };
  // Two DOWN keys reach node 3, the only one with a caller, before the command key. This shows
  // that a command hands back the moved selection and not the one at entry.
  for (const Case& c : cases) {
    MonitorRig rig;
    rig.writeBoard(WithNode(Board(12), 3, Caller("JOHN SMITH", "D")));
    // A marker from an earlier run. Only F10, result -3, may replace it with the selected caller's
    // name; all other commands must leave it alone.
    rig.values.callerNameForF10 = "EARLIER";
    rig.push(keys::Down);
    rig.push(keys::Down);
    rig.push(c.key);
    EXPECT_EQ(rig.run(), c.result) << c.result;
    EXPECT_EQ(rig.values.selectedNode, "3");
    EXPECT_EQ(rig.values.callerNameForF10, c.result == -3 ? "JOHN SMITH" : "EARLIER");
    EXPECT_EQ(rig.fake.speaker.bells(), 0);
  }
}

// No key is queued: the monitor has to return the error by itself. The codes tell a missing file
// from a missing directory, an unknown drive and a refused open.
TEST(NodeMonitorResults, FileThatCannotBeOpened) {
  struct Case {
    const char* name;
    int result;
  } cases[] = {{"C:\\USERNET.DAT", 258},
               {"C:\\NOWHERE\\USERNET.DAT", 259},
               {"Q:\\USERNET.DAT", 271},
               {"", 258},          // no name configured: no file by that name
               {"C:\\PCB", 261}};  // a directory is no file to read (access denied)
  for (const Case& c : cases) {
    MonitorRig rig;
    // Made for the last case, where the configured name is that of a directory.
    std::filesystem::create_directory(rig.fake.root() / "PCB");
    rig.values.config.line(3) = c.name;
    rig.values.selectedNode = "7";
    // Stands in for whatever was shown before. It must survive along with the selected node, so a
    // failed open may not have drawn anything.
    PrintAt(rig.video(), "EARLIER SCREEN", 0, 1, 1, 7);
    EXPECT_EQ(rig.run(), c.result);
    EXPECT_EQ(rig.values.selectedNode, "7");
    EXPECT_TRUE(TextAt(rig.video(), 1, 1, "EARLIER SCREEN", 7));
    EXPECT_TRUE(rig.fake.keys.empty());
  }
}

// Times are rounded to whole seconds and a read falls due 2 after the last one. The first read is
// at 0, the second at 1.5 s, where the time rounds to 2, and later ones at 3.5 s and 5.5 s. The
// first read leaves the counter blank, so the first number seen is 2.
TEST(NodeMonitorRefresh, ReadsCounterAndNodeLinesFollowTheClock) {
  MonitorRig rig;
  rig.writeBoard(Board(10));
  std::vector<std::string> counters;
  auto note = [&] { counters.push_back(rig.video().text(2, 71, 8)); };
  rig.then(note);
  rig.wait(1.4);
  rig.then(note);
  // Changes the file at 1.4 s, just before the second read, which has to bring the new caller to
  // the screen.
  rig.then([&] { rig.writeBoard(WithNode(Board(10), 4, Caller("JANE DOE", "T", "PARIS"))); });
  rig.wait(0.2);  // 1.6 s in: the rounded time has reached the second read
  rig.then(note);
  rig.then([&] {
    EXPECT_TRUE(
        TextAt(rig.video(), 6, 2, Line(4, " Transferring a File", " JANE DOE (PARIS)"), 11));
    // Between reads, lines are not drawn again unless the selection moves.
    PrintAt(rig.video(), "#", 0, 7, 9, 11);
  });
  rig.wait(1.0);
  // At 2.6 s no read has come since the mark was printed at 1.6 s, so it is still there.
  rig.then([&] { EXPECT_TRUE(CharsAt(rig.video(), 7, 9, "#")); });
  rig.push(keys::Down);
  // Moving the selection draws the lines again, though the third read is not due until 3.5 s. Row
  // 7 is node 5, and column 9 holds the "o" of "No caller online".
  rig.then([&] { EXPECT_TRUE(CharsAt(rig.video(), 7, 9, "o")); });
  rig.wait(1.0);
  rig.then(note);
  rig.wait(2.0);
  rig.then(note);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  // The notes are taken at 0, 1.4, 1.6, 3.6 and 5.6 seconds, the last three each 0.1 s after a
  // read.
  EXPECT_EQ(counters,
            (std::vector<std::string>{"        ", "        ", " 2      ", " 3      ", " 4      "}));
  EXPECT_TRUE(TextAt(rig.video(), 2, 71, " 4", 15));
  EXPECT_TRUE(TextAt(rig.video(), 2, 73, "       ", 9));
}

TEST(NodeMonitorRefresh, MidnightMakesTheNextReadDue) {
  MonitorRig rig;
  rig.writeBoard(Board(3));
  // One second before the clock wraps to 0. Without a correction, the next read would wait for a
  // time above 86400 that never comes.
  rig.fake.clock.set(86399.0);
  std::vector<std::string> counters;
  auto note = [&] { counters.push_back(TrimRight(rig.video().text(2, 71, 8))); };
  rig.wait(1.0);  // midnight: the clock shows 0
  rig.then(note);
  rig.wait(0.7);  // 0.7 rounds to 1 = the last read (now -1) + 2
  rig.then(note);
  // The clock now shows 2.4, which rounds to 2. The last read was at 1, so the next is due at 3
  // and the counter stays at 2.
  rig.wait(1.7);
  rig.then(note);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  EXPECT_EQ(counters, (std::vector<std::string>{"", " 2", " 2"}));
}

TEST(NodeMonitorRefresh, WaitsInPollUntilTheNextRead) {
  // Ten seconds of monitoring go by in one wait per read: the loop never spins, wakes no
  // more often than it reads, and no read is late.
  MonitorRig rig;
  rig.writeBoard(Board(3));
  std::vector<int> waits;
  // Records the timeout the monitor asks for, not the time that really passes, so a wait cut short
  // still appears at its full length.
  rig.fake.keys.onWait = [&](int timeoutMs) { waits.push_back(timeoutMs); };
  rig.wait(10.0);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  // Six reads in ten seconds: at 0, 1.5, 3.5, 5.5, 7.5 and 9.5.
  EXPECT_TRUE(TextAt(rig.video(), 2, 71, " 6", 15));
  // Each wait lasts until the rounded time reaches the next read: 1.5 s after the first,
  // 2 s after every later one; the last is cut short by the end of the ten seconds.
  EXPECT_EQ(waits, (std::vector<int>{1500, 2000, 2000, 2000, 2000, 2000, 1500}));
}

TEST(NodeMonitorRefresh, AKeyEndsTheWaitAndTheNextReadStaysDue) {
  // A key that ends a wait half way is acted on at once; the wait after it lasts only until
  // the read that was due anyway, not a whole interval more.
  MonitorRig rig;
  rig.writeBoard(Board(40));
  std::vector<int> waits;
  rig.fake.keys.onWait = [&](int timeoutMs) { waits.push_back(timeoutMs); };
  rig.wait(2.0);  // the first read and the second, 1.5 s later, then 0.5 s of the next wait
  rig.push(keys::Down);
  // Checked before any more time passes, so the bar has moved at 2.0 s without waiting for the
  // read at 3.5 s.
  rig.then([&] { EXPECT_TRUE(TextAt(rig.video(), 4, 2, "  2", 112)); });
  rig.wait(1.5);
  rig.then([&] { EXPECT_TRUE(TextAt(rig.video(), 2, 71, " 3", 15)); });
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  // In order: 0 to 1.5 s; from 1.5 s, asked until 3.5 s but cut at 2.0 s; 1.5 s from there, ended
  // at once by DOWN; the same 1.5 s again, this time run to the third read; and the full interval
  // after it, ended by F1. A wait of 2000 in fourth place would mean that the key had put off the
  // read.
  EXPECT_EQ(waits, (std::vector<int>{1500, 2000, 1500, 1500, 2000}));
}

// Joins the rows without separators, so a cell is found at (row - 1) * 80 + column - 1.
std::string WholeScreen(const VideoMemory& video, int rows) {
  std::string text;
  for (int row = 1; row <= rows; ++row) text += RowText(video, row);
  return text;
}

// Losing the directory or the drive ends the program with a message and its own exit status,
// unlike a file that is missing from a directory still there, which the next test covers.
TEST(NodeMonitorEnd, LostConnectionScreen) {
  struct Case {
    const char* what;
    std::function<void(MonitorRig&)> loseIt;
  } cases[] = {
      {"directory deleted",
       [](MonitorRig& rig) { std::filesystem::remove_all(rig.fake.root() / "BOARD"); }},
      {"directory replaced by a file",
       [](MonitorRig& rig) {
         std::filesystem::remove_all(rig.fake.root() / "BOARD");
         // The path still exists but no longer leads to a directory, so a check for mere existence
         // would miss this case.
         rig.fake.writeFile("BOARD", "not a directory");
       }},
      {"drive unmapped", [](MonitorRig& rig) { rig.fake.paths = DosPaths(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonitorRig rig;
    rig.fake.writeFile("BOARD/USERNET.DAT", Board(10));
    // The board lies in a directory of its own, which can be removed while the rig's root stays.
    rig.values.config.line(3) = "C:\\BOARD\\USERNET.DAT";
    rig.wait(0.5);
    rig.then([&] { c.loseIt(rig); });
    rig.wait(0.1);
    try {
      rig.run();
      // No command key is queued, so the exception is the one right way out; a plain return must
      // fail the test.
      ADD_FAILURE() << "the monitor returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exitStatus, exit_status::kLostConnection);
    }
    const VideoMemory& video = rig.video();
    EXPECT_TRUE(TextAt(video, 3, 16, " Bellwort can no longer access the USERNET.DAT ", 15));
    EXPECT_TRUE(TextAt(video, 5, 14, " You have most likely lost connection to the server ", 15));
    // Built from blanks so that anything left of the node list fails. Offset 2 * 80 + 15 is row 3,
    // column 16, and 4 * 80 + 13 is row 5, column 14. The lengths 47 and 52 are those of the
    // texts, so the string keeps its 2000 characters.
    std::string expected(std::size_t{25} * 80, ' ');
    expected.replace(2 * 80 + 15, 47, " Bellwort can no longer access the USERNET.DAT ");
    expected.replace(4 * 80 + 13, 52, " You have most likely lost connection to the server ");
    EXPECT_EQ(WholeScreen(video, 25), expected);
    EXPECT_EQ(video.cursorRow(), 7);
    EXPECT_EQ(video.cursorColumn(), 1);
    EXPECT_FALSE(video.written(VideoMemory::offsetOf(3, 16))) << "not shown before the end";
    EXPECT_EQ(rig.fake.keys.remaining(), 0u);
  }
}

// A board without one whole record ends the program, whether it starts that way or becomes so
// while shown. The status is kEnded and the screen is left blank, with no message.
TEST(NodeMonitorEnd, EmptyFileEndsTheProgram) {
  struct Case {
    const char* what;
    // One record takes 53 bytes, so the 52 blanks of the last case hold none.
    std::string startBytes;
    std::function<void(MonitorRig&)> change;  // while the screen shows, or nothing
    // False where the change takes the file away: the monitor must not create it again by opening
    // it.
    bool fileAtTheEnd = true;
  } cases[] = {
      {"truncated while shown", Board(10), [](MonitorRig& rig) { rig.writeBoard(""); }},
      // Missing reads as empty, and the board is left as it is: no file is made in its place.
      {"deleted while shown", Board(10),
       [](MonitorRig& rig) { std::filesystem::remove(rig.fake.root() / "USERNET.DAT"); }, false},
      {"moved away while shown", Board(10),
       [](MonitorRig& rig) {
         std::filesystem::rename(rig.fake.root() / "USERNET.DAT", rig.fake.root() / "MOVED.DAT");
       },
       false},
      {"empty at the start", "", nullptr},
      {"no whole record at the start", std::string(52, ' '), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonitorRig rig;
    rig.writeBoard(c.startBytes);
    PrintAt(rig.video(), "EARLIER SCREEN", 0, 10, 10, 14);
    // The cases that start empty have no change function and end before any script step is needed.
    if (c.change) {
      rig.then([&] { c.change(rig); });
      // At 1.0 s the old lines still show, because the second read is due at 1.5 s. It falls in
      // the second wait and finds nothing.
      rig.wait(1.0);
      rig.then([&] { EXPECT_TRUE(CharsAt(rig.video(), 3, 2, "  1   No caller online")); });
      rig.wait(1.0);
    }
    try {
      rig.run();
      ADD_FAILURE() << "the monitor returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exitStatus, exit_status::kEnded);
    }
    EXPECT_EQ(WholeScreen(rig.video(), 25), std::string(std::size_t{25} * 80, ' '));
    EXPECT_EQ(rig.video().cursorRow(), 1);
    EXPECT_EQ(rig.video().cursorColumn(), 1);
    EXPECT_FALSE(rig.video().written(VideoMemory::offsetOf(10, 10))) << "not shown before the end";
    // The count comes from the start of the run: 10 if the board was whole then, even though the
    // file is empty now, and 0 if it never was.
    EXPECT_EQ(rig.values.nodeCount, c.change ? 10 : 0);
    EXPECT_EQ(rig.fake.fileExists("USERNET.DAT"), c.fileAtTheEnd);
  }
}

// The node count is fixed by the first read. Later reads take over the records that fit into it: a
// fourth node is ignored, and nodes missing from a shorter file keep their last known state.
TEST(NodeMonitorRefresh, GrownAndShrunkFilesKeepTheNodeCountOfTheRun) {
  MonitorRig rig;
  const std::string first = WithNode(Board(3), 3, Caller("THIRD", "D", "X"));
  rig.writeBoard(first);
  rig.then([&] {
    // Grown by a node.
    rig.writeBoard(
        WithNode(WithNode(Board(4), 1, Caller("FIRST", "E", "Y")), 3, Caller("KEPT", "U", "W")));
  });
  // Long enough to include the read at 1.5 s; the second wait of 2.0 s likewise includes the one
  // at 3.5 s.
  rig.wait(2.0);
  rig.then([&] {
    EXPECT_TRUE(TextAt(rig.video(), 3, 2, Line(1, " Entering a Message", " FIRST (Y)"), 112));
    EXPECT_TRUE(TextAt(rig.video(), 5, 2, Line(3, " Unavailable for Chat", " KEPT (W)"), 11));
    EXPECT_TRUE(TextAt(rig.video(), 6, 1, "\xC8", 14));  // still three lines
    // A single record is the whole file now, so nodes 2 and 3 lie past its end.
    rig.writeBoard(Caller("ONLY", "G", "Z"));            // shrunk to one node
  });
  rig.wait(2.0);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  EXPECT_EQ(rig.values.nodeCount, 3);
  EXPECT_TRUE(TextAt(rig.video(), 3, 2, Line(1, " Group Chat", " ONLY (Z)"), 112));
  EXPECT_TRUE(TextAt(rig.video(), 4, 2, Line(2, " No caller online"), 11));
  // What the shorter file no longer holds stays as it was.
  EXPECT_TRUE(TextAt(rig.video(), 5, 2, Line(3, " Unavailable for Chat", " KEPT (W)"), 11));
}

namespace resize {

// Where the node monitor's frame and status window stand for a screen height and node count.
struct Frame {
  // The row below the last node line: 3 + 18 = 21 on 25 rows, 3 + 43 = 46 on 50 rows, or 3 + 10 =
  // 13 when ten nodes all fit.
  int boxBottom;
  int statusTop;
};

// Checks the left corners and titles of both boxes. The status window is three rows high and ends
// on the last row, so its top must be rows - 2.
void ExpectFrame(const VideoMemory& video, int rows, Frame frame) {
  EXPECT_TRUE(CharsAt(video, 1, 1, "\xC9")) << ScreenDump(video);
  EXPECT_TRUE(CharsAt(video, frame.boxBottom, 1, "\xC8")) << ScreenDump(video);
  EXPECT_TRUE(CharsAt(video, frame.boxBottom, 33, "[ Esc to End ]"));
  EXPECT_TRUE(CharsAt(video, frame.statusTop, 1, "\xC9"));
  EXPECT_TRUE(CharsAt(video, frame.statusTop, 31, "[ Status Window ]"));
  EXPECT_EQ(frame.statusTop + 2, rows);
  EXPECT_TRUE(CharsAt(video, rows, 1, "\xC8"));
}

}  // namespace resize

// The window is fitted to the new height around the unchanged selection. Node 30 on 18 lines needs
// 30 - 17 = 13 on top; node 5 is already in view, so the window stays at 1. Growing from 25 to 50
// rows gives 43 lines, and the window that started at 13 moves back to 1.
TEST(NodeMonitorResize, TheScreenFollowsANewHeight) {
  struct Case {
    const char* what;
    int nodes;
    int rowsBefore;
    int rowsAfter;
    std::string entryNode;
    int first;            // the window's first node after the change
    resize::Frame frame;  // after the change
  } cases[] = {
      {"smaller, the selection kept in view", 99, 50, 25, "30", 13, {21, 23}},
      {"smaller, the selection already in view", 99, 50, 25, "5", 1, {21, 23}},
      {"taller, more node lines", 99, 25, 50, "30", 1, {46, 48}},
      {"taller, every node already shown", 10, 25, 40, "4", 1, {13, 38}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonitorRig rig(c.rowsBefore);
    rig.writeBoard(Board(c.nodes));
    rig.values.selectedNode = c.entryNode;
    rig.wait(0.5);
    // The height changes at 0.5 s and F1 comes at 1.0 s, before the second read at 1.5 s, so the
    // new layout cannot wait for that read.
    rig.then([&] { rig.fake.display.setRows(c.rowsAfter); });
    rig.wait(0.5);
    rig.push(keys::F(1));
    ASSERT_EQ(rig.run(), -4);
    const VideoMemory& video = rig.video();
    EXPECT_EQ(rig.values.selectedNode, c.entryNode);
    EXPECT_EQ(rig.values.screenRows, c.rowsAfter);
    resize::ExpectFrame(video, c.rowsAfter, c.frame);
    EXPECT_EQ(FirstNodeShown(video), c.first);
    EXPECT_EQ(HighlightedNode(video, c.rowsAfter), std::stoi(c.entryNode));
    // Nothing of the old layout is left between the two boxes.
    for (int row = c.frame.boxBottom + 1; row < c.frame.statusTop; ++row) {
      EXPECT_EQ(RowText(video, row), std::string(80, ' ')) << "row " << row;
    }
  }
}

TEST(NodeMonitorResize, AStandingPageStaysOnTheStatusLine) {
  MonitorRig rig(50);
  rig.values.alertSwitch = true;
  rig.writeBoard(WithNode(Board(40), 6, Caller("JANE DOE", "P")));
  rig.wait(0.5);
  // The page was announced on the 50-row screen. The resize moves the status line from row 49 to
  // row 24, where the message has to be drawn again without its tones.
  rig.then([&] { rig.fake.display.setRows(25); });
  rig.wait(0.5);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  std::string message = " JANE DOE is Paging Sysop on node: 6";
  message.resize(78, ' ');
  EXPECT_TRUE(TextAt(rig.video(), 24, 2, message, 30)) << ScreenDump(rig.video());
  EXPECT_EQ(rig.fake.speaker.tones().size(), 3u);  // sounded once, not again for the change
}

// A notice left by a command that could not run stands on the status line over the node
// list until a key, which only takes it away; the node monitor then goes on as before.
TEST(NodeMonitorNotice, StandsUntilAKeyThenGoes) {
  // Longer than the status line, so it must be cut to keep the prompt whole: 1 blank, 62
  // characters and the 15 of "  Press Any Key" fill the 78 columns.
  const std::string kLong(100, 'x');
  struct Case {
    std::string notice;
    std::string shown;  // columns 2 to 79
  } cases[] = {
      {"dosbox is not installed: apt install dosbox",
       " dosbox is not installed: apt install dosbox  Press Any Key"},
      {kLong, " " + std::string(62, 'x') + "  Press Any Key"},
  };
  for (const Case& c : cases) {
    MonitorRig rig;
    rig.writeBoard(Board(5));
    rig.values.statusNotice = c.notice;
    rig.then([&] {
      std::string line = c.shown;
      line.resize(78, ' ');
      EXPECT_TRUE(TextAt(rig.video(), 24, 2, line, 30)) << ScreenDump(rig.video());
      // The node list is already drawn behind the notice, with the bar in place.
      EXPECT_EQ(HighlightedNode(rig.video(), 25), 1);
    });
    rig.push(keys::Down);  // taken by the notice: the bar stays on node 1
    rig.then([&] {
      EXPECT_TRUE(TextAt(rig.video(), 24, 2, std::string(78, ' '), 0)) << ScreenDump(rig.video());
    });
    // A second key acts as usual, which shows that the notice took just one.
    rig.push(keys::F(1));
    ASSERT_EQ(rig.run(), -4);
    EXPECT_EQ(rig.values.selectedNode, "1");
    // Emptied once shown, so a later run with the same values does not bring it up again.
    EXPECT_EQ(rig.values.statusNotice, "");
  }
}

}  // namespace
}  // namespace bellwort
