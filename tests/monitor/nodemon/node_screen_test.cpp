/*
 * Checks what the monitor draws, by position, text and colour. The first tests look at whole
 * screens left by a run at several heights; the others call the drawing functions on their own,
 * for the scroll bar position, a node line, the reads counter and the status line. Rows depend on
 * the screen height and the node count, so the expected ones are derived from those two.
 */
#include "monitor/nodemon/node_screen.h"

#include <gtest/gtest.h>

#include "node_fixtures.h"
#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::AttributeRun;
using testing::CharsAt;
using testing::ScreenDump;
using testing::TextAt;
using testing::nodemon::Board;
using testing::nodemon::Caller;
using testing::nodemon::MonitorRig;
using testing::nodemon::WithNode;

// Printed from column 4, this puts Status on column 8 and User on 34, one past where those fields
// begin on a node line, since their texts carry a leading blank. The blanks at the end reach
// column 79 and make room for the counter.
constexpr const char* kHeader =
    "#   Status                    User                           Reads:         ";

// Borders, header, a free row and the status window take 7 rows, so the window is the smaller of
// nodes and rows - 7, and the box ends on row 3 + window. The bar appears as soon as the nodes
// fill the window: 18 nodes on 25 rows have one, 30 nodes on 43 rows, where 36 would fit, do not.
TEST(NodeMonitorLayout, EveryHeight) {
  struct Case {
    int rows;
    int nodes;
    int window;
    int boxBottom;
    bool scrollBar;
  } cases[] = {
      {25, 10, 10, 13, false}, {25, 18, 18, 21, true}, {25, 40, 18, 21, true},
      {50, 99, 43, 46, true},  {25, 1, 1, 4, false},   {43, 30, 30, 33, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rows << " rows, " << c.nodes << " nodes");
    MonitorRig rig(c.rows);
    rig.writeBoard(WithNode(Board(c.nodes), 1, Caller("JOHN SMITH", "D", "BOSTON")));
    rig.push(keys::F(1));
    ASSERT_EQ(rig.run(), -4);
    const VideoMemory& video = rig.video();
    EXPECT_EQ(rig.values.nodeCount, c.nodes);
    EXPECT_EQ(rig.values.screenRows, c.rows);

    // The node list's box, its title, header and prompt.
    EXPECT_TRUE(TextAt(video, 1, 1, "\xC9\xCD", 14));
    EXPECT_TRUE(TextAt(video, 1, 15, "[ Bellwort v4.0 Node Monitoring Utility Program ]", 78));
    EXPECT_TRUE(TextAt(video, 1, 64, "\xCD", 14));
    EXPECT_TRUE(TextAt(video, 2, 1, "\xBA", 14));
    EXPECT_TRUE(TextAt(video, 2, 2, "  ", 9));
    EXPECT_TRUE(TextAt(video, 2, 4, kHeader, 9));
    EXPECT_TRUE(TextAt(video, c.boxBottom, 1, "\xC8\xCD", 14));
    EXPECT_TRUE(TextAt(video, c.boxBottom, 33, "[ Esc to End ]", 78));
    EXPECT_TRUE(TextAt(video, c.boxBottom, 80, "\xBC", 14));

    // One line per node of the window, the first one selected.
    EXPECT_TRUE(TextAt(video, 3, 2, "  1   In a DOOR", 112));
    EXPECT_TRUE(CharsAt(video, 3, 33, " JOHN SMITH (BOSTON)"));
    EXPECT_TRUE(AttributeRun(video, 3, 2, 78, 112));
    for (int n = 2; n <= c.window; ++n) {
      std::string number = std::to_string(n);
      number.insert(0, 3 - number.size(), ' ');
      const std::string line = number + "   No caller online" + std::string(54, ' ');
      ASSERT_TRUE(TextAt(video, 2 + n, 2, line, 11)) << ScreenDump(video, c.rows);
    }
    for (int row = 3; row < c.boxBottom; ++row) {
      EXPECT_TRUE(TextAt(video, row, 1, "\xBA", 14));
      if (!c.scrollBar) {
        EXPECT_TRUE(TextAt(video, row, 80, "\xBA", 14));
      }
    }
    if (c.scrollBar) {
      // The bar starts on the header row, so it has one cell more than there are node lines.
      EXPECT_TRUE(TextAt(video, 2, 80, "\xB2", 112));
      for (int row = 3; row < c.boxBottom; ++row) EXPECT_TRUE(TextAt(video, row, 80, "\xB0", 112));
    } else {
      EXPECT_TRUE(TextAt(video, 2, 80, "\xBA", 14));
    }

    // Below the box nothing but the clearing blanks, then the status window.
    for (int row = c.boxBottom + 1; row <= c.rows - 3; ++row) {
      EXPECT_TRUE(TextAt(video, row, 1, std::string(80, ' '), 1)) << row;
    }
    EXPECT_TRUE(TextAt(video, c.rows - 2, 1, "\xC9", 14));
    EXPECT_TRUE(TextAt(video, c.rows - 2, 31, "[ Status Window ]", 78));
    EXPECT_TRUE(TextAt(video, c.rows - 1, 1, "\xBA", 14));
    EXPECT_TRUE(TextAt(video, c.rows - 1, 80, "\xBA", 14));
    EXPECT_TRUE(TextAt(video, c.rows, 1, "\xC8" + std::string(78, '\xCD') + "\xBC", 14));
  }
}

// The height is taken from the display again at the second run(): 50 rows give 43 node lines, so
// node 43 is on row 45 and the box closes on 46.
TEST(NodeMonitorLayout, ScreenHeightOfTheDisplayAtEachStart) {
  MonitorRig rig(25);
  rig.writeBoard(Board(99));
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  EXPECT_TRUE(TextAt(rig.video(), 23, 31, "[ Status Window ]", 78));
  rig.fake.display.setRows(50);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  EXPECT_EQ(rig.values.screenRows, 50);
  EXPECT_TRUE(TextAt(rig.video(), 48, 31, "[ Status Window ]", 78));
  EXPECT_TRUE(TextAt(rig.video(), 45, 2, " 43   No caller online", 11));
  EXPECT_TRUE(TextAt(rig.video(), 46, 33, "[ Esc to End ]", 78));
}

// The position is (window + 1) / nodes times the selected node, rounded half to even and at least
// 1: 60 x 44 / 99 = 26.7 gives 27. The quotient has to be formed first, in single precision: 91 x
// 19 / 266 is exactly 6.5, and it is the small error that takes it to 7 and not 6.
TEST(NodeMonitorLayout, ThumbPositions) {
  struct Case {
    int selected;
    int window;
    int nodes;
    int position;
  } cases[] = {
      {1, 18, 40, 1},    // 0.475 gives 0, raised to 1
      {40, 18, 40, 19},  // the last node always puts it at the bottom
      {39, 18, 40, 19},
      {21, 18, 40, 10},
      {20, 18, 40, 9},   // 19/40 in single precision is a little
                         // under 0.475
      {91, 18, 266, 7},  // and 19/266 a little over, past 6.5
      {5, 18, 38, 2},    // 2.5 exactly: halves go to the even number
      {3, 18, 38, 2},
      {18, 18, 18, 19},
      {1, 18, 18, 1},
      {60, 43, 99, 27},
      {98, 43, 99, 44},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThumbPosition(c.selected, c.window, c.nodes), c.position)
        << c.selected << " of " << c.nodes << " on " << c.window;
  }
}

// The number has five columns, right-aligned in the first three; a fourth digit uses up one of the
// two blanks, so the status stays in place. A NUL ends its own field, and the caller still
// follows.
TEST(NodeMonitorLayout, NodeLineTexts) {
  struct Case {
    int node;
    std::string status;
    std::string caller;
    std::string line;
  } cases[] = {
      {7, " In a DOOR", " JO (X)", "  7   In a DOOR                 JO (X)"},
      {123, " Group Chat", "", "123   Group Chat"},
      {4567, " Group Chat", "", "4567  Group Chat"},
      // Whatever stands behind a NUL would not be written: it shows as blanks.
      {1, std::string(" Chatting with Node \0Z", 22), std::string(" A\0B (C)", 8),
       "  1   Chatting with Node        A"},
  };
  for (const Case& c : cases) {
    std::string wanted = c.line;
    wanted.resize(78, ' ');
    EXPECT_EQ(NodeLineText(c.node, c.status, c.caller), wanted) << c.node;
  }
}

TEST(NodeMonitorLayout, ReadsCounterKeepsItsColumnsWhenItRestarts) {
  VideoMemory video;
  PrintAt(video, kHeader, 0, 2, 4, 9);
  // Seven digits and the leading blank reach column 78; the shorter 0 must blank the digits left
  // behind it.
  ShowReadsCounter(video, 9'999'999);
  EXPECT_TRUE(TextAt(video, 2, 71, " 9999999", 15));
  ShowReadsCounter(video, 0);
  EXPECT_TRUE(TextAt(video, 2, 71, " 0", 15));
  EXPECT_TRUE(TextAt(video, 2, 73, "       ", 9));
  EXPECT_TRUE(TextAt(video, 2, 65, "Reads:", 9));
}

TEST(NodeMonitorStatusLine, FillsSeventyEightColumnsOfRowAboveTheBottom) {
  struct Case {
    int rows;
    std::string message;
    int attribute;
    std::string shown;
  } cases[] = {
      {25, "HELLO", 30, " HELLO"},
      {50, "HELLO", 30, " HELLO"},
      {25, "", 0, ""},
      {25, std::string(100, 'x'), 30, " " + std::string(77, 'x')},
      {25, std::string("AB\0CD", 5), 30, " AB"},
  };
  for (const Case& c : cases) {
    MonitorRig rig(c.rows);
    // StatusLine takes the height from the values, and run(), which would set it, is not called
    // here.
    rig.values.screenRows = c.rows;
    // Columns 1 and 80 belong to the window's border and must keep their # signs.
    PrintAt(rig.video(), std::string(80, '#'), 0, c.rows - 1, 1, 14);
    StatusLine(rig.fake.platform(), rig.values, c.message, c.attribute);
    std::string wanted = c.shown;
    wanted.resize(78, ' ');
    EXPECT_TRUE(TextAt(rig.video(), c.rows - 1, 2, wanted, c.attribute)) << c.rows;
    EXPECT_TRUE(TextAt(rig.video(), c.rows - 1, 1, "#", 14));
    EXPECT_TRUE(TextAt(rig.video(), c.rows - 1, 80, "#", 14));
  }
}

}  // namespace
}  // namespace bellwort
