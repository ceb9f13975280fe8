/*
 * Runs the node monitor on made-up boards of 53-byte records and checks its two alerts: a caller
 * whose name fits a search entry, which holds the monitor until a key comes, and a node with code
 * P, whose message stays up without a wait. A test sets values and writes the board, then queues
 * keys, waits and checks on a MonitorRig. They take effect in that order once run() is called, so
 * a check queued with then() sees the screen as it is at that point. The key queued last ends the
 * run, and the result tells which key that was.
 */
#include "monitor/nodemon/node_alerts.h"

#include <gtest/gtest.h>

#include <vector>

#include "node_fixtures.h"
#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::AttributeRun;
using testing::BlankFrom;
using testing::CharsAt;
using testing::ScreenDump;
using testing::TextAt;
using testing::ToneEvent;
using testing::nodemon::Board;
using testing::nodemon::Caller;
using testing::nodemon::Idle;
using testing::nodemon::MonitorRig;
using testing::nodemon::NodeRecord;
using testing::nodemon::WithNode;

// One caller alert gives these six notes once. Tests compare the complete list of tones, so a
// second alert would show as twelve.
const std::vector<ToneEvent> kCallerNotes{{500, 4}, {600, 4}, {700, 4},
                                          {700, 4}, {600, 4}, {500, 4}};
const std::vector<ToneEvent> kPagingNotes{{1000, 5}, {1300, 5}, {1600, 5}};

// Keeps the parts in the order given, so an expected list checks both how many alerts sounded and
// which came first.
std::vector<ToneEvent> Joined(std::initializer_list<std::vector<ToneEvent>> parts) {
  std::vector<ToneEvent> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Pads to columns 2 to 79, so a comparison also catches the tail of a longer message left on the
// row. Text over 77 characters would be cut, as the leading blank takes one place.
std::string StatusRow(const std::string& message) {
  std::string row = " " + message;
  row.resize(78, ' ');
  return row;
}

// The round brackets matter: braces would make a two-character string of character 78 and a blank.
const std::string kCleared(78, ' ');

// Gives the node number on the first row with the bar, or 0 when no row from 3 to 20 has it. It
// stops at the first bar, so it cannot prove there is only one. The three cells must hold a
// number, because std::stoi throws otherwise.
int Highlighted(const VideoMemory& video) {
  for (int row = 3; row <= 20; ++row) {
    if (video.at(row, 2).attribute == 112) return std::stoi(video.text(row, 2, 3));
  }
  return 0;
}

// The caller search list on, with every entry already found.
void ListOn(MonitorRig& rig) {
  // The rig's constructor switches the list off, so tests of its entries have to switch it on.
  rig.values.callerSearchSwitch = true;
  // A single blank marks an entry as found. An empty string is different: it fits whatever caller
  // or idle node is drawn first.
  rig.values.workingList.fill(" ");
}

// Each case gets a fresh rig, ten nodes and one caller, and checks the message, the sounds, the
// bar and what is left of the names.
TEST(NodeCallerAlert, MatchesAndWhatTheyUseUp) {
  struct Case {
    const char* what;
    std::vector<std::string> list;  // entries 1 on; the rest are found (one blank)
    std::string searchName;
    bool listOn;
    int callerNode;
    std::string callerName;
    std::string message;  // empty: no alert
    // Checked over its own length only, and compared beside list, so it must not be longer than
    // list.
    std::vector<std::string> listAfter;
  } cases[] = {
      {"list entry SMITH, caller SMITH JANE",
       {"JONES", "SMITH"},
       " ",
       true,
       4,
       "SMITH JANE",
       "SMITH Found on Node: 4  Press Any Key To Continue",
       {"JONES", " "}},
      {"search name JOHN, caller JOHNSON",
       {},
       "JOHN",
       true,
       2,
       "JOHNSON",
       "JOHN Found on Node: 2  Press Any Key To Continue",
       {}},
      {"caller JO, entry JOHN SMITH: two letters compared",
       {"JOHN SMITH"},
       " ",
       true,
       7,
       "JO",
       "JOHN SMITH Found on Node: 7  Press Any Key To Continue",
       {" "}},
      {"case ignored, ? matches any",
       {"sm?th"},
       " ",
       true,
       3,
       "SMITH JANE",
       "sm?th Found on Node: 3  Press Any Key To Continue",
       {" "}},
      {"the list wins over the search name",
       {"SMITH"},
       "SMI",
       true,
       5,
       "SMITH JANE",
       "SMITH Found on Node: 5  Press Any Key To Continue",
       {" "}},
      {"list switched off: only the search name",
       {"SMITH"},
       "SMI",
       false,
       5,
       "SMITH JANE",
       "SMI Found on Node: 5  Press Any Key To Continue",
       {"SMITH"}},
      {"list switched off, no search name", {"SMITH"}, " ", false, 5, "SMITH JANE", "", {"SMITH"}},
      {"no match", {"JONES"}, "BROWN", true, 5, "SMITH JANE", "", {"JONES"}},
      {"empty entry matches the first node drawn",
       {"JONES", ""},
       " ",
       true,
       6,
       "SMITH JANE",
       " Found on Node: 1  Press Any Key To Continue",
       {"JONES", " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonitorRig rig;
    ListOn(rig);
    // ListOn has just switched the list on; the case has the last word.
    rig.values.callerSearchSwitch = c.listOn;
    for (std::size_t k = 0; k < c.list.size(); ++k) rig.values.workingList[k] = c.list[k];
    // A separate copy, so the end of the test can show that a find blanks the working entry and
    // leaves the displayed one.
    rig.values.displayList = rig.values.workingList;
    rig.values.searchName = c.searchName;
    rig.writeBoard(WithNode(Board(10), c.callerNode, Caller(c.callerName, "E", "BOSTON")));
    const bool alert = !c.message.empty();
    if (alert) {
      // Queued ahead of the key, so it looks at the screen while the alert is still waiting.
      rig.then([&] {
        EXPECT_TRUE(TextAt(rig.video(), 24, 2, StatusRow(c.message), 30));
        EXPECT_EQ(rig.fake.speaker.tones(), kCallerNotes);
      });
      rig.push(keys::Escape);  // used up by the alert, and nothing else
    }
    rig.wait(0.1);
    rig.push(keys::F(1));
    // F1 gives -4. Had Escape reached the monitor's own keys, the run would have ended there with
    // -2.
    ASSERT_EQ(rig.run(), -4);
    // The empty entry fits node 1 before the caller's line is reached, so its message starts with
    // " Found on Node: 1 ". rfind with position 0 tests only the start of the text, and the other
    // messages start with a name.
    const int found = c.message.rfind(" Found on Node: 1 ", 0) == 0 ? 1 : c.callerNode;
    for (int node = 1; node <= 10; ++node) {
      // An alert takes the bar to the node it names; without one the bar stays on node 1, which is
      // on row 3.
      const int attribute = node == (alert ? found : 1) ? 112 : 11;
      EXPECT_TRUE(AttributeRun(rig.video(), 2 + node, 2, 78, attribute)) << node;
    }
    EXPECT_EQ(rig.values.selectedNode, std::to_string(alert ? found : 1));
    EXPECT_EQ(rig.fake.speaker.tones(), alert ? kCallerNotes : std::vector<ToneEvent>{});
    EXPECT_EQ(rig.fake.speaker.bells(), 0);
    EXPECT_TRUE(TextAt(rig.video(), 24, 2, kCleared, 0));
    // A find by the list clears the search name too. With SMITH on the list and SMI as search name
    // there is one alert, not two, and both end up blank.
    EXPECT_EQ(rig.values.searchName, alert ? " " : c.searchName);
    for (std::size_t k = 0; k < c.listAfter.size(); ++k) {
      EXPECT_EQ(rig.values.workingList[k], c.listAfter[k]) << k + 1;
      EXPECT_EQ(rig.values.displayList[k], c.list[k]) << k + 1;
    }
  }
}

// With alerts off a match makes no sound, shows no message and leaves the selection alone, yet the
// names are spent just as if it had alerted.
TEST(NodeCallerAlert, AlertsOffStillUseUpTheNames) {
  MonitorRig rig;
  ListOn(rig);
  rig.values.alertSwitch = false;
  rig.values.workingList[0] = "SMITH";
  rig.values.searchName = "JONES";
  rig.writeBoard(WithNode(Board(10), 4, Caller("SMITH JANE")));
  rig.push(keys::F(1));  // no key wait comes before it
  ASSERT_EQ(rig.run(), -4);
  EXPECT_TRUE(rig.fake.speaker.events.empty());
  EXPECT_EQ(rig.values.workingList[0], " ");
  // JONES fits nobody on this board; the list's find of SMITH clears it all the same.
  EXPECT_EQ(rig.values.searchName, " ");
  EXPECT_EQ(rig.values.selectedNode, "1");
  EXPECT_TRUE(TextAt(rig.video(), 24, 2, kCleared, 0));
}

TEST(NodeCallerAlert, EachEntryAlertsOnce) {
  MonitorRig rig;
  ListOn(rig);
  rig.values.workingList[2] = "SMITH";
  // Fits the same caller as entry 3, so the two have to alert one after the other, lower entry
  // first.
  rig.values.workingList[5] = "SMITH J";
  rig.writeBoard(WithNode(Board(10), 4, Caller("SMITH JANE")));
  rig.then([&] {
    EXPECT_TRUE(TextAt(rig.video(), 24, 2,
                       StatusRow("SMITH Found on Node: 4  Press Any Key To Continue"), 30));
  });
  rig.push(Key::Char(' '));
  rig.wait(4.0);  // two more reads: the second entry alerts at the first of them
  rig.then([&] {
    EXPECT_TRUE(TextAt(rig.video(), 24, 2,
                       StatusRow("SMITH J Found on Node: 4  Press Any Key To Continue"), 30));
  });
  rig.push(Key::Char(' '));
  // Both entries are spent by now. A third alert during these reads would take F1 as its key, and
  // the run would not end with -4.
  rig.wait(4.0);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  EXPECT_EQ(rig.fake.speaker.tones(), Joined({kCallerNotes, kCallerNotes}));
  EXPECT_EQ(rig.values.workingList[2], " ");
  EXPECT_EQ(rig.values.workingList[5], " ");
}

TEST(NodeCallerAlert, SelectsTheNodeAndKeepsItInView) {
  MonitorRig rig;
  ListOn(rig);
  rig.values.workingList[0] = "SMITH";
  rig.values.selectedNode = "1";
  // The caller is on node 30, outside the window until END moves it.
  rig.writeBoard(WithNode(Board(40), 30, Caller("SMITH JANE")));
  // End brings node 30 into the window and so sets off the alert, 'x' answers it, and Escape then
  // reaches the monitor and ends the run with -2.
  rig.push(keys::End);
  rig.push(Key::Char('x'));
  rig.push(keys::Escape);
  ASSERT_EQ(rig.run(), -2);
  EXPECT_EQ(rig.values.selectedNode, "30");
  EXPECT_EQ(rig.fake.speaker.tones(), kCallerNotes);
  // Forty nodes in 18 rows: after End the window runs from 23 to 40 and the alert must not shift
  // it. Node 30 is then on row 3 + 30 - 23 = 10.
  EXPECT_TRUE(TextAt(rig.video(), 3, 2, " 23", 11));
  EXPECT_TRUE(AttributeRun(rig.video(), 3 + 30 - 23, 2, 78, 112));
  // Node 40, on the last row, must not keep a bar of its own.
  EXPECT_TRUE(AttributeRun(rig.video(), 3 + 40 - 23, 2, 78, 11));
}

// The rows of a window that carry the highlight bar.
std::vector<int> BarRows(const VideoMemory& video, int firstRow, int lastRow) {
  std::vector<int> rows;
  for (int row = firstRow; row <= lastRow; ++row) {
    // Collects each row with the bar instead of stopping at the first, so a test can tell one bar
    // from two.
    if (video.at(row, 2).attribute == 112) rows.push_back(row);
  }
  return rows;
}

// The caller is found partway down the window. While the alert waits, the rows below that node
// must be drawn already and the bar must stand on that node alone.
TEST(NodeCallerAlert, WaitsOnAWholeWindowWithTheBarOnItsNode) {
  struct Case {
    const char* what;
    int pagingNode;  // 0: none
    int callerNode;
  } cases[] = {
      {"the window drawn up to the caller's node", 0, 30},
      {"a page moved the bar earlier in the same drawing", 25, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonitorRig rig;
    ListOn(rig);
    rig.values.workingList[0] = "SMITH";
    rig.values.selectedNode = "40";  // window 23 to 40
    std::string board = WithNode(Board(40), c.callerNode, Caller("SMITH JANE"));
    // Node 25 is drawn before the caller's node 35, so the page takes the bar first and the caller
    // alert has to move it on.
    if (c.pagingNode != 0) board = WithNode(board, c.pagingNode, Caller("PAGER", "P"));
    rig.writeBoard(board);
    rig.then([&] {
      const VideoMemory& video = rig.video();
      EXPECT_EQ(BarRows(video, 3, 20), std::vector<int>{3 + c.callerNode - 23})
          << ScreenDump(video);
      for (int node = 23; node <= 40; ++node) {
        EXPECT_TRUE(CharsAt(video, 3 + node - 23, 3, std::to_string(node))) << node;
      }
      // Node 40 is on row 20, below the caller in both cases, so its text shows that the drawing
      // reached the bottom.
      EXPECT_TRUE(CharsAt(video, 20, 7, " No caller online"));
      EXPECT_TRUE(TextAt(video, 24, 2,
                         StatusRow("SMITH Found on Node: " + std::to_string(c.callerNode) +
                                   "  Press Any Key To Continue"),
                         30));
    });
    rig.push(Key::Char(' '));
    rig.push(keys::F(1));
    ASSERT_EQ(rig.run(), -4);
    // Once the key is pressed a standing page is given again and takes the selection back, here
    // from 35 to 25. Without a page the caller's node keeps it.
    EXPECT_EQ(rig.values.selectedNode,
              std::to_string(c.pagingNode != 0 ? c.pagingNode : c.callerNode));
  }
}

TEST(NodeCallerAlert, AResizeWhileItWaitsDrawsTheScreenAndItsMessageAgain) {
  struct Case {
    const char* what;
    int rowsAfter;
    int callerNode;
    // The row of the box's lower border. With 50 rows the 40 nodes fill rows 3 to 42, so it is 43;
    // with 25 rows there is room for 18 nodes on rows 3 to 20, so it is 21.
    int boxBottom;
    // With 18 rows and node 30 on the last of them, the window starts at 30 - 18 + 1 = 13.
    int firstShown;
  } cases[] = {
      {"taller: every node fits", 50, 4, 43, 1},
      {"smaller again: the caller's node kept in view", 25, 30, 21, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at the other height, so that setRows is a real change.
    MonitorRig rig(c.rowsAfter == 50 ? 25 : 50);
    ListOn(rig);
    rig.values.workingList[0] = "SMITH";
    rig.writeBoard(WithNode(Board(40), c.callerNode, Caller("SMITH JANE")));
    const std::string message = StatusRow("SMITH Found on Node: " + std::to_string(c.callerNode) +
                                          "  Press Any Key To Continue");
    // The alert is already waiting when this runs, so the new height has to be noticed inside its
    // wait for a key.
    rig.then([&] { rig.fake.display.setRows(c.rowsAfter); });
    rig.wait(0.2);
    rig.then([&] {
      const VideoMemory& video = rig.video();
      const int rows = c.rowsAfter;
      EXPECT_TRUE(TextAt(video, rows - 1, 2, message, 30)) << ScreenDump(video, rows);
      EXPECT_TRUE(CharsAt(video, rows - 2, 31, "[ Status Window ]"));
      EXPECT_TRUE(CharsAt(video, c.boxBottom, 33, "[ Esc to End ]"));
      EXPECT_EQ(std::stoi(video.text(3, 2, 3)), c.firstShown);
      EXPECT_EQ(BarRows(video, 3, c.boxBottom - 1),
                std::vector<int>{3 + c.callerNode - c.firstShown});
      // The gap between the box and the status window, rows 44 to 47 or only row 22, must hold
      // nothing left over from the old layout.
      for (int row = c.boxBottom + 1; row < rows - 2; ++row) {
        EXPECT_TRUE(BlankFrom(video, row, 1)) << "row " << row;
      }
    });
    rig.push(Key::Char(' '));
    rig.push(keys::F(1));
    ASSERT_EQ(rig.run(), -4);
    EXPECT_EQ(rig.values.selectedNode, std::to_string(c.callerNode));
    // Drawing the message again must not play the notes again.
    EXPECT_EQ(rig.fake.speaker.tones(), kCallerNotes);
    EXPECT_TRUE(TextAt(rig.video(), c.rowsAfter - 1, 2, kCleared, 0));
  }
}

// A standing page is announced once, however often the board is read. A read that finds the node
// with another code clears the message and forgets the page, so the next P counts as new.
TEST(NodePagingAlert, AnnouncedOnceAndAgainAfterThePageEnds) {
  MonitorRig rig;
  const std::string paging = WithNode(Board(10), 6, Caller("JANE DOE", "P"));
  const std::string chatting = WithNode(Board(10), 6, Caller("JANE DOE", "C"));
  const std::string message = StatusRow("JANE DOE is Paging Sysop on node: 6");
  rig.writeBoard(paging);
  rig.wait(0.1);
  rig.then([&] {
    EXPECT_TRUE(TextAt(rig.video(), 24, 2, message, 30));
    EXPECT_EQ(rig.fake.speaker.tones(), kPagingNotes);
    EXPECT_EQ(Highlighted(rig.video()), 6);
  });
  rig.wait(4.0);  // two more reads, still paging: nothing more
  rig.then([&] {
    EXPECT_TRUE(TextAt(rig.video(), 24, 2, message, 30));
    EXPECT_EQ(rig.fake.speaker.tones(), kPagingNotes);
    // Written during the run; the next read, within the two seconds that follow, picks it up.
    rig.writeBoard(chatting);
  });
  rig.wait(2.0);
  rig.then([&] {
    EXPECT_TRUE(TextAt(rig.video(), 24, 2, kCleared, 0));
    rig.writeBoard(paging);
  });
  rig.wait(2.0);
  rig.then([&] { EXPECT_TRUE(TextAt(rig.video(), 24, 2, message, 30)); });
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  // The tones were last compared before the page ended, so this shows that its return sounded
  // exactly once more.
  EXPECT_EQ(rig.fake.speaker.tones(), Joined({kPagingNotes, kPagingNotes}));
  EXPECT_EQ(rig.fake.speaker.bells(), 0);
}

TEST(NodePagingAlert, TheScreenNeverShowsTwoBars) {
  MonitorRig rig;
  rig.writeBoard(WithNode(Board(10), 6, Caller("JANE DOE", "P")));
  // The first look at the keyboard comes right after the pass that gave the alert.
  rig.then([&] {
    int bars = 0;
    // Counts for itself because Highlighted would stop at the first bar. The selection moves from
    // node 1 to node 6 here, and a leftover on row 3 would make two.
    for (int row = 3; row <= 12; ++row) bars += rig.video().at(row, 2).attribute == 112 ? 1 : 0;
    EXPECT_EQ(bars, 1) << ScreenDump(rig.video());
    EXPECT_EQ(Highlighted(rig.video()), 6);
  });
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
}

// A page above the window is announced although its line is not shown, while one below waits until
// the window reaches it. When several nodes page, the lowest number wins.
TEST(NodePagingAlert, WhichPageIsAnnounced) {
  struct Case {
    const char* what;
    int nodes;
    std::vector<int> pagingNodes;
    // The selection the run starts with; empty means node 1. Starting at 36 puts the window at 36
    // - 18 + 1 = 19.
    std::string entryNode;
    std::vector<Key> moves;
    int announced;  // 0: none
    int selected;
    int firstShown;
  } cases[] = {
      {"node 1 pages, window 19 to 36: selected, window stays", 40, {1}, "36", {}, 1, 1, 19},
      {"node 25 pages, window 1 to 18: not yet", 40, {25}, "", {}, 0, 1, 1},
      {"node 25 pages, shown after END", 40, {25}, "", {keys::End}, 25, 25, 23},
      {"nodes 3 and 7 page: the first drawn", 10, {3, 7}, "", {}, 3, 3, 1},
      {"node 6 pages, selection moves there", 10, {6}, "9", {}, 6, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonitorRig rig;
    std::string board = Board(c.nodes);
    for (int node : c.pagingNodes) {
      // The number in the name makes the message tell which of two pages was taken.
      board = WithNode(board, node, Caller("CALLER " + std::to_string(node), "P"));
    }
    rig.writeBoard(board);
    rig.values.selectedNode = c.entryNode;
    for (Key key : c.moves) rig.push(key);
    rig.wait(0.1);
    rig.push(keys::F(1));
    ASSERT_EQ(rig.run(), -4);
    EXPECT_EQ(rig.values.selectedNode, std::to_string(c.selected));
    EXPECT_EQ(std::stoi(rig.video().text(3, 2, 3)), c.firstShown);
    if (c.announced == 0) {
      EXPECT_TRUE(rig.fake.speaker.tones().empty());
      EXPECT_TRUE(TextAt(rig.video(), 24, 2, kCleared, 0));
    } else {
      EXPECT_EQ(rig.fake.speaker.tones(), kPagingNotes);
      const std::string n = std::to_string(c.announced);
      EXPECT_TRUE(TextAt(rig.video(), 24, 2,
                         StatusRow("CALLER " + n + " is Paging Sysop on node: " + n), 30));
    }
    // One bar only, on the selected node when it is in the window.
    for (int row = 3; row <= 3 + std::min(c.nodes, 18) - 1; ++row) {
      // Row 5 of a window that starts at 23 holds node 25. When the selected node is above the
      // window, as in the first case, no row may have the bar.
      const int node = c.firstShown + row - 3;
      EXPECT_TRUE(AttributeRun(rig.video(), row, 2, 78, node == c.selected ? 112 : 11)) << node;
    }
  }
}

// Unlike names on the search list, a page is not spent while alerts are off. The same rig is run
// three times, so its values, its board and the tones heard so far carry over.
TEST(NodePagingAlert, AlertsOffKeepThePageForLater) {
  MonitorRig rig;
  rig.writeBoard(WithNode(Board(10), 6, Caller("JANE DOE", "P")));
  rig.values.alertSwitch = false;
  rig.wait(2.0);
  rig.push(keys::F(4));
  ASSERT_EQ(rig.run(), -8);
  EXPECT_TRUE(rig.fake.speaker.events.empty());
  EXPECT_EQ(rig.values.selectedNode, "1");

  // Switched on again: the next run announces the page that still goes on.
  rig.values.alertSwitch = true;
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  EXPECT_EQ(rig.fake.speaker.tones(), kPagingNotes);
  EXPECT_EQ(rig.values.selectedNode, "6");

  // Every run starts with the paging state afresh: announced again, with its sounds.
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  EXPECT_EQ(rig.fake.speaker.tones(), Joined({kPagingNotes, kPagingNotes}));
}

// Node 2's page and node 5's caller fall in the same drawing. Each answered caller alert starts
// the drawing over, so the page sounds three times around two caller alerts: 3 x 3 + 2 x 6 = 21
// notes.
TEST(NodePagingAlert, RepeatedAfterACallerAlert) {
  MonitorRig rig;
  ListOn(rig);
  rig.values.workingList[0] = "SMITH";
  rig.values.workingList[1] = "SMITH J";
  std::string board = WithNode(Board(10), 2, Caller("JANE DOE", "P"));
  board = WithNode(board, 5, Caller("SMITH JOHN", "E"));
  rig.writeBoard(board);
  const std::string paging = StatusRow("JANE DOE is Paging Sysop on node: 2");
  rig.then([&] {
    EXPECT_TRUE(TextAt(rig.video(), 24, 2,
                       StatusRow("SMITH Found on Node: 5  Press Any Key To Continue"), 30));
    EXPECT_EQ(rig.fake.speaker.tones(), Joined({kPagingNotes, kCallerNotes}));
  });
  // No wait follows: the second entry alerts straight after the key, without another read of the
  // board.
  rig.push(Key::Char('x'));
  // The page is given again, and the same caller is looked at once more: the second entry.
  rig.then([&] {
    EXPECT_TRUE(TextAt(rig.video(), 24, 2,
                       StatusRow("SMITH J Found on Node: 5  Press Any Key To Continue"), 30));
    EXPECT_EQ(rig.fake.speaker.tones(),
              Joined({kPagingNotes, kCallerNotes, kPagingNotes, kCallerNotes}));
  });
  rig.push(Key::Char('y'));
  rig.wait(0.1);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  EXPECT_EQ(rig.fake.speaker.tones(),
            Joined({kPagingNotes, kCallerNotes, kPagingNotes, kCallerNotes, kPagingNotes}));
  EXPECT_TRUE(TextAt(rig.video(), 24, 2, paging, 30));
  EXPECT_EQ(rig.values.selectedNode, "2");
  // Rows 4 and 7 are nodes 2 and 5: the bar is back on the page and gone from the caller.
  EXPECT_TRUE(AttributeRun(rig.video(), 4, 2, 78, 112));
  EXPECT_TRUE(AttributeRun(rig.video(), 7, 2, 78, 11));
  EXPECT_EQ(rig.values.workingList[0], " ");
  EXPECT_EQ(rig.values.workingList[1], " ");
  EXPECT_EQ(rig.fake.speaker.bells(), 0);
}

TEST(NodeCallerAlert, FoundNamesNeverMatchCallersStartingWithABlank) {
  // A blank is what a found entry and an unset search name hold; a name with a leading
  // blank must not alert for ever (with a page standing this would never end).
  MonitorRig rig;
  ListOn(rig);
  std::string board = WithNode(Board(4), 2, Caller("JANE DOE", "P"));
  board = WithNode(board, 3, NodeRecord("E", "01", " LEADING BLANK", "X"));
  rig.writeBoard(board);
  // Long enough for a further read, so the blank name is looked at again.
  rig.wait(2.5);
  rig.push(keys::F(1));
  ASSERT_EQ(rig.run(), -4);
  // A caller alert would add its own notes and have the page sounded again.
  EXPECT_EQ(rig.fake.speaker.tones(), kPagingNotes);
}

}  // namespace
}  // namespace bellwort
