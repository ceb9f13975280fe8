// Following the board: what each read tells, the caller search list, a file that goes away,
// and that nothing is ever written.
#include "web/board_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "monitor/nodemon/node_fixtures.h"
#include "testkit/fake_platform.h"
#include "testkit/text_files.h"
#include "web_fixtures.h"

namespace bellwort {
namespace {

using testing::CrLfLines;
using testing::FakePlatform;
using testing::web::Caller;
using testing::web::Idle;

std::string Board(int nodes) {
  std::string bytes;
  for (int n = 0; n < nodes; ++n) bytes += Idle();
  return bytes;
}

// Nodes count from 1, so node 3 replaces bytes 106 to 158. The record has to be 53 bytes long, or
// the nodes after it would shift.
std::string WithNode(std::string board, int node, const std::string& record) {
  board.replace(static_cast<std::size_t>(node - 1) * 53, 53, record);
  return board;
}

// Fills the list up to ten lines with ".", the mark of an empty slot, because a shorter list is
// not searched.
std::vector<std::string> ListOf(std::vector<std::string> names) {
  names.resize(10, ".");
  return names;
}

// A platform with the board file already in place and a watch opened on it. The platform is
// declared first, since the watch is built from it and must go before it.
struct WatchRig {
  FakePlatform fake;
  std::unique_ptr<BoardWatch> watch;
  std::int64_t now = 1798037045;

  explicit WatchRig(const std::string& board, std::string listName = "C:\\BELLWORT.CAL") {
    fake.writeFile("PCB/USERNET.DAT", board);
    watch =
        std::make_unique<BoardWatch>(fake.platform(), "C:\\PCB\\USERNET.DAT", std::move(listName));
    EXPECT_EQ(watch->open(), 0);
  }
  // The time moves on by a second before each read, so afterwards now is the moment of the latest
  // read.
  BoardChange read() { return watch->read(++now); }
};

TEST(BoardWatch, TheFirstReadIsWholeThenOnlyChangedNodesAreTold) {
  WatchRig rig(Board(5));
  BoardChange first = rig.read();
  EXPECT_TRUE(first.whole);
  ASSERT_EQ(rig.watch->view().nodes.size(), 5u);
  EXPECT_EQ(rig.watch->view().reads, 1u);
  EXPECT_EQ(rig.watch->view().readAt, rig.now);
  // A read that finds no change tells nothing but is still counted, which is why the count below
  // is 3 and not 2.
  EXPECT_FALSE(rig.read().any());

  rig.fake.writeFile("PCB/USERNET.DAT",
                     WithNode(WithNode(Board(5), 2, Caller("JOHN", "P")), 5, Caller("MARY")));
  const BoardChange change = rig.read();
  EXPECT_FALSE(change.whole);
  // Changes name nodes from 1 while the view's vector counts from 0: node 2 is nodes[1].
  EXPECT_EQ(change.nodes, (std::vector<int>{2, 5}));
  ASSERT_EQ(change.events.size(), 2u);
  EXPECT_EQ(change.events[0], "node 2: Paging the Sysop, JOHN (BOSTON)");
  EXPECT_EQ(rig.watch->view().nodes[1].statusText, "Paging the Sysop");
  EXPECT_EQ(rig.watch->view().reads, 3u);

  // Rewritten with the same bytes: nothing to tell.
  rig.fake.writeFile("PCB/USERNET.DAT",
                     WithNode(WithNode(Board(5), 2, Caller("JOHN", "P")), 5, Caller("MARY")));
  EXPECT_FALSE(rig.read().any());
}

TEST(BoardWatch, ANodeCountThatChangesSendsTheWholeBoard) {
  WatchRig rig(Board(3));
  rig.read();
  // 4 * 53 + 7 = 219 bytes: the seven left over make no node.
  rig.fake.writeFile("PCB/USERNET.DAT", Board(4) + "partial");
  const BoardChange grown = rig.read();
  EXPECT_TRUE(grown.whole);
  EXPECT_EQ(rig.watch->view().nodes.size(), 4u);
  // An empty file is a board without nodes, not an error, and going from four nodes to none again
  // sends the whole board.
  rig.fake.writeFile("PCB/USERNET.DAT", "");
  EXPECT_TRUE(rig.read().whole);
  EXPECT_TRUE(rig.watch->view().nodes.empty());
  EXPECT_TRUE(rig.watch->view().error.empty());
}

TEST(BoardWatch, ReadsA15xFileAndFollowsAReplacementByTheOtherLayout) {
  using testing::nodemon::Board15;
  using testing::nodemon::NodeFields;
  std::vector<NodeFields> nodes(3);
  // The node's operation, TW2002 here, appears in the view and also ends the event line when it
  // changes below.
  nodes[1] = {"D", true, "MARY JONES", "ALBANY", "TW2002", ""};
  nodes[2].up = false;
  WatchRig rig(Board15(nodes));
  EXPECT_TRUE(rig.read().whole);
  const BoardView& view = rig.watch->view();
  EXPECT_EQ(view.layout, "15.x");
  ASSERT_EQ(view.nodes.size(), 3u);
  EXPECT_EQ(view.nodes[1].statusText, "Out to DOS - in a Door");
  EXPECT_EQ(view.nodes[1].operation, "TW2002");
  EXPECT_EQ(view.nodes[2].statusText, "(Inactive Node)");
  EXPECT_FALSE(view.nodes[2].active);

  nodes[1].operation = "LORD";
  rig.fake.writeFile("PCB/USERNET.DAT", Board15(nodes));
  const BoardChange change = rig.read();
  EXPECT_FALSE(change.whole);
  EXPECT_EQ(change.nodes, (std::vector<int>{2}));
  EXPECT_EQ(
      change.events,
      (std::vector<std::string>{"node 2: Out to DOS - in a Door, MARY JONES (ALBANY), LORD"}));

  nodes[0].up = false;  // the up bit alone
  rig.fake.writeFile("PCB/USERNET.DAT", Board15(nodes));
  EXPECT_EQ(rig.read().nodes, (std::vector<int>{1}));

  // The count stays at three, so it is the change of layout that sends the whole board. The
  // 53-byte layout has no operation, hence the empty optional.
  rig.fake.writeFile("PCB/USERNET.DAT", Board(3));
  EXPECT_TRUE(rig.read().whole);
  EXPECT_EQ(rig.watch->view().layout, "53-byte");
  EXPECT_FALSE(rig.watch->view().nodes[1].operation.has_value());
}

TEST(BoardWatch, MarksCallersOfTheSearchListAndFollowsItsEdits) {
  FakePlatform* fake = nullptr;
  WatchRig rig(WithNode(Board(3), 3, Caller("SMITH JANE")));
  fake = &rig.fake;
  // The list is written after the watch was opened and is found by the first read.
  fake->writeFile("BELLWORT.CAL", CrLfLines(ListOf({"JONES", "SMITH"})));
  const BoardChange first = rig.read();
  // Two names and eight empty-slot marks: the log tells the names that can alert.
  EXPECT_NE(std::find(first.events.begin(), first.events.end(),
                      "caller search list C:\\BELLWORT.CAL read: 2 names"),
            first.events.end());
  ASSERT_TRUE(rig.watch->view().nodes[2].watchedAs.has_value());
  // The entry that matched is kept, not the caller's full name: SMITH marks SMITH JANE.
  EXPECT_EQ(*rig.watch->view().nodes[2].watchedAs, "SMITH");

  // Ten lines with five names among them, JONES, MARY, SUE, ANN and BOB; SMITH is gone, and
  // "extra" is the eleventh line.
  fake->writeFile(
      "BELLWORT.CAL",
      CrLfLines({"JONES", ".", "MARY", ".", "SUE", ".", "ANN", "BOB", ".", "."}) + "extra\r\n");
  const BoardChange edited = rig.read();
  // The line after the tenth is no name either.
  EXPECT_NE(std::find(edited.events.begin(), edited.events.end(),
                      "caller search list C:\\BELLWORT.CAL read: 5 names"),
            edited.events.end());
  // The board file itself has not changed; node 3 is told because it lost its mark.
  EXPECT_EQ(edited.nodes, (std::vector<int>{3}));
  EXPECT_FALSE(rig.watch->view().nodes[2].watchedAs.has_value());

  // An empty line is a name too, one that alerts for every caller.
  fake->writeFile("BELLWORT.CAL", CrLfLines(ListOf({""})));
  const BoardChange emptyName = rig.read();
  // The empty first line counts as one name, the nine dots after it as none.
  EXPECT_NE(std::find(emptyName.events.begin(), emptyName.events.end(),
                      "caller search list C:\\BELLWORT.CAL read: 1 names"),
            emptyName.events.end());
  EXPECT_TRUE(rig.watch->view().nodes[2].watchedAs.has_value());

  // A list of fewer than ten lines is not searched, as in the monitor.
  fake->writeFile("BELLWORT.CAL", CrLfLines({"SMITH"}));
  rig.read();
  EXPECT_FALSE(rig.watch->view().nodes[2].watchedAs.has_value());
}

TEST(BoardWatch, ALineEightOfThreeCharactersMeansNoList) {
  WatchRig rig(WithNode(Board(1), 1, Caller("SMITH")), "C:\\");
  rig.fake.writeFile("BELLWORT.CAL", CrLfLines(ListOf({"SMITH"})));
  const BoardChange first = rig.read();
  EXPECT_FALSE(rig.watch->view().nodes[0].watchedAs.has_value());
  // Not even a failure to read the list may be told.
  for (const std::string& event : first.events)
    EXPECT_EQ(event.find("caller search"), std::string::npos);
}

TEST(BoardWatch, AFileThatGoesAwayIsToldAndNeverMadeAgain) {
  WatchRig rig(WithNode(Board(2), 1, Caller("JOHN")));
  rig.read();
  std::filesystem::remove(rig.fake.root() / "PCB/USERNET.DAT");
  // Losing the file counts as a change of the whole board, although the nodes stay as last read,
  // because the error text is new.
  const BoardChange gone = rig.read();
  EXPECT_TRUE(gone.whole);
  EXPECT_EQ(rig.watch->view().error,
            "The node status file C:\\PCB\\USERNET.DAT cannot be read: file not found");
  EXPECT_EQ(rig.watch->view().nodes.size(), 2u);  // the last nodes read stay
  EXPECT_FALSE(rig.read().any());                 // told once
  EXPECT_FALSE(rig.fake.fileExists("PCB/USERNET.DAT"));

  rig.fake.writeFile("PCB/USERNET.DAT", Board(2));
  const BoardChange back = rig.read();
  // The count is two as before, so it is the return of the file that sends the whole board and
  // clears the error.
  EXPECT_TRUE(back.whole);
  EXPECT_TRUE(rig.watch->view().error.empty());
  EXPECT_EQ(rig.watch->view().nodes[0].statusText, "No caller online");
}

TEST(BoardWatch, OpeningAMissingFileFailsWithoutMakingIt) {
  FakePlatform fake;
  BoardWatch watch(fake.platform(), "C:\\PCB\\USERNET.DAT", "C:\\NONE.CAL");
  EXPECT_EQ(watch.open(), 256 + 3);  // its folder is missing too
  // Planting a file makes the folder, so the DOS error added to 256 goes from 3, path not found,
  // to 2, file not found. The same watch can be opened again after a failure.
  fake.writeFile("PCB/OTHER", "");
  EXPECT_EQ(watch.open(), 256 + 2);
  EXPECT_FALSE(fake.fileExists("PCB/USERNET.DAT"));
  EXPECT_FALSE(fake.fileExists("NONE.CAL"));
}

TEST(BoardWatch, NamesInItsMessagesAreShownAsGlyphs) {
  WatchRig rig(Board(1), "C:\\\x9a\xe1.CAL");  // code page 437 for a U umlaut and a sharp s
  const BoardChange first = rig.read();
  bool told = false;
  for (const std::string& event : first.events) {
    // The expected name is UTF-8: byte 9A becomes C3 9C and byte E1 becomes C3 9F. A missing list
    // is told as an event and does not stop the board from being read.
    told = told || event ==
                       "caller search list C:\\\xc3\x9c\xc3\x9f.CAL cannot be read (file "
                       "not found): no caller is marked as watched";
  }
  EXPECT_TRUE(told);
}

// A caller search list with a line that never ends is told as unreadable, in bounded memory.
TEST(BoardWatch, ACallerListWithNoLineEndIsToldAsUnreadable) {
  for (const testing::EndlessText& endless : testing::EndlessTexts()) {
    SCOPED_TRACE(endless.what);
    WatchRig rig(WithNode(Board(1), 1, Caller("SMITH")));
    // The endless list takes the place of the search list before the first read, so that read is
    // the one that meets it.
    endless.plant(rig.fake.root() / "BELLWORT.CAL");
    const BoardChange first = rig.read();
    EXPECT_FALSE(rig.watch->view().nodes[0].watchedAs.has_value());
    bool told = false;
    for (const std::string& event : first.events) {
      // The reason in the middle depends on the kind of endless text, so only the beginning and
      // the end are compared.
      told = told || (event.starts_with("caller search list C:\\BELLWORT.CAL cannot be read") &&
                      event.ends_with("no caller is marked as watched"));
    }
    EXPECT_TRUE(told);
  }
}

TEST(BoardWatch, ReadingWritesNothing) {
  WatchRig rig(WithNode(Board(4), 2, Caller("JOHN", "P")));
  rig.fake.writeFile("BELLWORT.CAL", CrLfLines(ListOf({"JOHN"})));
  const auto board = rig.fake.root() / "PCB/USERNET.DAT";
  const auto list = rig.fake.root() / "BELLWORT.CAL";
  // Taken after the files are planted and before the first read, so a later time can only come
  // from the reads.
  const auto boardTime = std::filesystem::last_write_time(board);
  const auto listTime = std::filesystem::last_write_time(list);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(rig.fake.root())) {
    (void)entry;
    ++files;
  }
  // Three reads cover the first, whole one and two that find nothing new.
  for (int i = 0; i < 3; ++i) rig.read();
  std::size_t after = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(rig.fake.root())) {
    (void)entry;
    ++after;
  }
  // An equal number of entries, folders included, means no extra file was left anywhere under the
  // root. The times that follow would show a rewrite with the same bytes, which a comparison of
  // contents misses.
  EXPECT_EQ(after, files);
  EXPECT_EQ(std::filesystem::last_write_time(board), boardTime);
  EXPECT_EQ(std::filesystem::last_write_time(list), listTime);
  EXPECT_EQ(rig.fake.readFile("PCB/USERNET.DAT"), WithNode(Board(4), 2, Caller("JOHN", "P")));
}

}  // namespace
}  // namespace bellwort
