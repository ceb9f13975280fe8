// The node monitor on a 15.x node status file: the same screen, keys, alerts and tones as on
// 53-byte records, and what only 15.x tells.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "monitor/nodemon/node_monitor.h"
#include "node_fixtures.h"
#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::ScreenDump;
using testing::TextAt;
using testing::ToneEvent;
using testing::nodemon::Board15;
using testing::nodemon::IdleNodes;
using testing::nodemon::kLayouts;
using testing::nodemon::Layout;
using testing::nodemon::MonitorRig;
using testing::nodemon::NodeFields;
using testing::nodemon::Padded;

// A board of every kind of node whose text both layouts share.
std::vector<NodeFields> MixedNodes(int count) {
  // The remainder n % 8 picks one of these eight codes. "P" is not among them, so no node pages
  // unless a case adds one. Multiples of 7 are down, other multiples of 3 stay idle, and the rest
  // take a code. Node 10 gets codes[2], "T", and the name "CALLER 10"; node 23 gets codes[7], the
  // empty code, and is given no name.
  const char* codes[] = {"A", "E", "T", "U", "O", "G", "L", ""};
  std::vector<NodeFields> nodes = IdleNodes(count);
  for (int n = 1; n <= count; ++n) {
    NodeFields& node = nodes[static_cast<std::size_t>(n - 1)];
    if (n % 7 == 0) {
      node.up = false;
    } else if (n % 3 != 0) {
      node.code = codes[n % 8];
      if (!node.code.empty()) {
        node.name = "CALLER " + std::to_string(n);
        node.city = "CITY " + std::to_string(n);
      }
    }
  }
  return nodes;
}

// What one run leaves behind, gathered in plain values so that the runs on the two layouts can be
// compared after their rigs are gone.
struct Outcome {
  int result = 0;
  std::string selectedNode;
  std::string callerNameForF10;
  std::vector<Cell> cells;
  std::vector<ToneEvent> sounds;
  std::string workingList;
};

using Script = std::function<void(MonitorRig&)>;

// The script runs before the monitor does: it sets values at once, while its keys, waits and
// callbacks are queued and played inside rig.run(). The board is written first, so a script finds
// it in place. The screen and sounds are read after the run has ended.
Outcome RunOn(const Layout& layout, int rows, const std::vector<NodeFields>& nodes,
              const Script& script) {
  MonitorRig rig(rows);
  rig.writeBoard(layout.write(nodes));
  script(rig);
  Outcome outcome;
  outcome.result = rig.run();
  outcome.selectedNode = rig.values.selectedNode;
  outcome.callerNameForF10 = rig.values.callerNameForF10;
  // The range is the height the run started with. In the case that shrinks from 50 rows to 25, all
  // 4000 cells are still compared, those below the new screen included.
  for (std::size_t offset = 0; offset < static_cast<std::size_t>(rows) * 80; ++offset) {
    outcome.cells.push_back(rig.video().cell(offset));
  }
  outcome.sounds = rig.fake.speaker.events;
  // The bar after each entry keeps positions apart: "a" then "" gives "a||", while "" then "a"
  // gives "|a|".
  for (const std::string& entry : rig.values.workingList) outcome.workingList += entry + "|";
  return outcome;
}

TEST(NodeMonitorLayouts, BothLayoutsGiveTheSameScreen) {
  // Takes the board by value and returns the changed copy, so calls can be nested to replace
  // several nodes. Node numbers start at 1, hence the index n - 1.
  auto withNode = [](std::vector<NodeFields> nodes, int n, NodeFields node) {
    nodes[static_cast<std::size_t>(n - 1)] = std::move(node);
    return nodes;
  };
  struct Case {
    const char* what;
    int rows;
    std::vector<NodeFields> nodes;
    Script script;
    std::size_t sounds;  // tones and bells, so each case shows what it is about
  } cases[] = {
      {"reads counter and lines over time", 25, MixedNodes(12),
       [](MonitorRig& rig) {
         rig.wait(5.0);
         rig.push(keys::F(1));
       },
       0},
      {"keys and the scroll bar", 25, MixedNodes(40),
       [](MonitorRig& rig) {
         // Three of these keys ring the bell, which is the count expected below: DOWN after END,
         // on the last node; 'x', which is no command; and UP after HOME, on node 1.
         for (Key key : {keys::Down, keys::PageDown, keys::PageDown, keys::Up, keys::End,
                         keys::Down, keys::PageUp, Key::Char('x'), keys::Home, keys::Up}) {
           rig.push(key);
         }
         rig.push(keys::F(10));
       },
       3},
      {"a tall screen and a resize", 50, MixedNodes(99),
       [](MonitorRig& rig) {
         // END comes before the shrink, so the selection is node 99 and has to be brought into a
         // much smaller window. The 2.5 seconds after the resize leave time for further reads of
         // the file at the new height.
         rig.push(keys::End);
         rig.wait(0.5);
         rig.then([&rig] { rig.fake.display.setRows(25); });
         rig.wait(2.5);
         rig.push(keys::Enter);
       },
       0},
      {"a page", 25, withNode(MixedNodes(30), 25, {"P", true, "PAGER", "HERE", "", ""}),
       [](MonitorRig& rig) {
         // With 25 rows the window holds 18 nodes, so node 25 is not drawn at first. END moves the
         // window to nodes 13 to 30, and the page is announced then.
         rig.push(keys::End);
         rig.wait(2.0);
         rig.push(keys::Escape);
       },
       3},
      {"a caller on the list, and the page that stood", 25,
       withNode(withNode(MixedNodes(30), 2, {"P", true, "PAGER", "HERE", "", ""}), 10,
                {"E", true, "WATCHED ONE", "THERE", "", ""}),
       [](MonitorRig& rig) {
         rig.values.callerSearchSwitch = true;
         rig.values.workingList.fill(" ");
         // The entry is in lower case and is just a part of the name "WATCHED ONE" on node 10. The
         // 12 sounds expected, against 3 for a page alone, show that it was found.
         rig.values.workingList[3] = "watched";
         rig.push(Key::Char(' '));  // the key the caller alert waits for
         rig.push(keys::F(10));
       },
       12},
      {"a page that stands while the window shows other nodes", 25,
       withNode(MixedNodes(400), 2, {"P", true, "PAGER", "HERE", "", ""}),
       [](MonitorRig& rig) {
         rig.push(keys::End);
         rig.wait(4.5);  // reads of the file while node 2 is far out of the window
         rig.push(keys::PageUp);
         rig.push(keys::Escape);
       },
       3},
      {"a page selects node 1 below the window; DOWN and F10 take node 2", 25,
       withNode(MixedNodes(40), 1, {"P", true, "PAGER", "HERE", "", ""}),
       [](MonitorRig& rig) {
         // The run starts at the end of the board, with nodes 23 to 40 in the window, so node 1 is
         // out of sight when its page is found. Node 2 is "CALLER 2" in this board, which gives
         // F10 a name to take.
         rig.values.selectedNode = "40";
         rig.push(keys::Down);
         rig.push(keys::F(10));
       },
       3},
      {"a page while alerts are off", 25,
       withNode(MixedNodes(30), 5, {"P", true, "PAGER", "HERE", "", ""}),
       [](MonitorRig& rig) {
         // The same kind of page makes 3 sounds in the cases above; with the switch off it must
         // make none.
         rig.values.alertSwitch = false;
         rig.values.searchName = "CALLER";
         rig.push(keys::F(4));
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both runs get the same nodes and script, and a fresh rig each, so a difference can come only
    // from the layout of the file.
    const Outcome plain = RunOn(kLayouts[0], c.rows, c.nodes, c.script);
    const Outcome fifteen = RunOn(kLayouts[1], c.rows, c.nodes, c.script);
    EXPECT_EQ(plain.result, fifteen.result);
    EXPECT_EQ(plain.selectedNode, fifteen.selectedNode);
    EXPECT_EQ(plain.callerNameForF10, fifteen.callerNameForF10);
    EXPECT_EQ(plain.sounds, fifteen.sounds);
    // Equal sounds alone would also pass if both runs were silent, so the count is checked against
    // a fixed number too.
    EXPECT_EQ(fifteen.sounds.size(), c.sounds);
    EXPECT_EQ(plain.workingList, fifteen.workingList);
    // Stops the test on a size mismatch, because the loop below indexes both vectors with one
    // counter.
    ASSERT_EQ(plain.cells.size(), fifteen.cells.size());
    for (std::size_t i = 0; i < plain.cells.size(); ++i) {
      EXPECT_EQ(plain.cells[i], fifteen.cells[i])
          << "row " << i / 80 + 1 << ", column " << i % 80 + 1;
    }
  }
}

// Columns 2 to 79 of a node's line: 3 for the number, 2 blanks, 26 for the status and 47 for the
// caller make 78. The node must have at most three digits, or the subtraction wraps around.
std::string Line(int node, const std::string& status, const std::string& caller = "") {
  std::string number = std::to_string(node);
  number.insert(0, 3 - number.size(), ' ');
  return number + "  " + Padded(status, 26) + Padded(caller, 47);
}

TEST(NodeMonitorLayouts, What15xNodesShow) {
  std::vector<NodeFields> nodes = IdleNodes(6);
  nodes[0] = {"D", true, "JOHN SMITH", "BOSTON, MA", "", ""};
  nodes[1] = {"N", true, "", "", "", ""};
  nodes[2] = {"A", false, "LEFT BEHIND", "X", "", ""};      // up bit clear
  // The length has to be given: a plain "\0" literal would make an empty string, which is the next
  // node's case and shows another text.
  nodes[3] = {std::string(1, '\0'), true, "", "", "", ""};  // status NUL
  nodes[4] = {"", true, "", "", "", ""};
  nodes[5] = {"W", true, "ESC\x1B[31mRED", "\x07\x08", "", ""};
  MonitorRig rig;
  rig.writeBoard(Board15(nodes));
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  const VideoMemory& video = rig.video();
  EXPECT_TRUE(
      TextAt(video, 3, 2, Line(1, " Out to DOS - in a Door", " JOHN SMITH (BOSTON, MA)"), 112));
  EXPECT_TRUE(TextAt(video, 4, 2, Line(2, " Running Event"), 11));
  EXPECT_TRUE(TextAt(video, 5, 2, Line(3, " (Inactive Node)", " LEFT BEHIND (X)"), 11));
  EXPECT_TRUE(TextAt(video, 6, 2, Line(4, " (Inactive Node)"), 11));
  EXPECT_TRUE(TextAt(video, 7, 2, Line(5, " No caller online"), 11));
  // Control bytes stand in their cells, to be drawn as their glyphs.
  EXPECT_TRUE(
      TextAt(video, 8, 2, Line(6, " Drop to DOS After Logoff", " ESC\x1B[31mRED (\x07\x08)"), 11))
      << ScreenDump(video);
  EXPECT_EQ(rig.values.nodeCount, 6);
}

// An empty message gives 78 blanks, which is how a cleared status line is expected.
std::string StatusRow(const std::string& message) {
  return Padded(" " + message, 78);
}

TEST(NodeMonitorLayouts, TheSelectedNodesOperationOnTheStatusLine) {
  // Nodes 1 to 4 cover the four combinations of operation and broadcast: the first alone, both,
  // neither, and the second alone. All are in the first window, so DOWN and UP reach them without
  // scrolling.
  std::vector<NodeFields> nodes = IdleNodes(30);
  nodes[0] = {"D", true, "DOOR USER", "X", "TW2002", ""};
  nodes[1] = {"T", true, "SENDER", "Y", "Sending PKZ204G.EXE", "Net mail at 3 am"};
  nodes[2] = {"E", true, "WRITER", "Z", "", ""};
  nodes[3] = {"M", true, "TOLD", "W", "", "System going down in 5 minutes"};
  // Out of the first window of 18 nodes, so the page does not take the status line in the cases
  // that stay near the top.
  nodes[24] = {"P", true, "PAGER", "V", "Paging", ""};
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string message;  // empty: the status line is cleared
    int attribute;
  } cases[] = {
      {"a door", {}, "TW2002", 11},
      {"an operation and a broadcast",
       {keys::Down},
       "Sending PKZ204G.EXE  Broadcast: Net mail at 3 am",
       11},
      {"neither: cleared", {keys::Down, keys::Down}, "", 0},
      {"a broadcast alone",
       {keys::Down, keys::Down, keys::Down},
       "Broadcast: System going down in 5 minutes",
       11},
      {"back to the door", {keys::Down, keys::Down, keys::Up, keys::Up}, "TW2002", 11},
      // Node 25's page, announced when its line is drawn, holds the status line.
      {"a page stands", {keys::End}, "PAGER is Paging Sysop on node: 25", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonitorRig rig;
    rig.writeBoard(Board15(nodes));
    for (Key key : c.keys) rig.push(key);
    // F1 ends the run with the screen still standing, so the status line can be read afterwards.
    rig.push(keys::F(1));
    ASSERT_EQ(rig.run(), -4);
    EXPECT_TRUE(TextAt(rig.video(), 24, 2, StatusRow(c.message), c.attribute))
        << ScreenDump(rig.video());
  }

  // The same board as 53-byte records has no operations to show.
  MonitorRig plain;
  // Node 1 is selected, whose "TW2002" shows in the first case above; here the line must stay
  // blank.
  plain.writeBoard(testing::nodemon::Board53(nodes));
  plain.push(keys::F(1));
  ASSERT_EQ(plain.run(), -4);
  EXPECT_TRUE(TextAt(plain.video(), 24, 2, StatusRow(""), 0)) << ScreenDump(plain.video());
}

}  // namespace
}  // namespace bellwort
