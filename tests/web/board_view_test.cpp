// How a node record becomes what the web view shows: texts, marks and the banner.
#include "web/board_view.h"

#include <gtest/gtest.h>

#include "monitor/nodemon/node_fixtures.h"
#include "web_fixtures.h"

namespace bellwort {
namespace {

using testing::web::Caller;
using testing::web::Idle;
using testing::web::Record;

TEST(ViewOfRecord, GivesTheMonitorsTextsAndTheFieldsBehindThem) {
  // The case of the status code matters: "P" is a page, while "p" is not known and falls to the
  // chat text with the code put in as the node. The texts do not hang together either: an inactive
  // node keeps its last caller's name, and a city without a name gives no caller text.
  struct Case {
    std::string record;
    std::string status, statusText, callerText;
    bool active, paging;
  };
  // In the last case name and city would make 52 characters, and 46 are left: 25 of the name, the
  // blank and bracket, and 19 of the city. The closing bracket is lost with the rest.
  const Case cases[] = {
      {Caller("JOHN SMITH", "P"), "P", "Paging the Sysop", "JOHN SMITH (BOSTON)", true, true},
      {Caller("JOHN SMITH", "p"), "p", "Chatting with Node p", "JOHN SMITH (BOSTON)", true, false},
      {Record("A", "  ", "OLD NAME", "OLD CITY"), "A", "(Inactive Node)", "OLD NAME (OLD CITY)",
       false, false},
      {Idle(), "", "No caller online", "", true, false},
      {Record("12", "01", "", "SOMEWHERE"), "12", "Chatting with Node 12", "", true, false},
      {Record("W", "01", "  LEADING", "CITY"), "W", "Waiting For Node To Chat", "  LEADING (CITY)",
       true, false},
      // The monitor's 47 columns cut a long caller text.
      {Caller("ABCDEFGHIJKLMNOPQRSTUVWXY", "O", "ABCDEFGHIJKLMNOPQRSTUVWX"), "O",
       "Logging Into System", "ABCDEFGHIJKLMNOPQRSTUVWXY (ABCDEFGHIJKLMNOPQRS", true, false},
  };
  for (const Case& c : cases) {
    const NodeView view = ViewOfRecord(4, c.record, {});
    EXPECT_EQ(view.node, 4);
    EXPECT_EQ(view.status, c.status) << c.record;
    EXPECT_EQ(view.statusText, c.statusText) << c.record;
    EXPECT_EQ(view.callerText, c.callerText) << c.record;
    EXPECT_EQ(view.active, c.active) << c.record;
    EXPECT_EQ(view.paging, c.paging) << c.record;
    // These records have no operation field, so the view leaves it unset rather than empty.
    EXPECT_FALSE(view.operation.has_value());
  }
}

TEST(ViewOfNode, ShowsA15xNodeWithItsOperationAndNothingAfterANul) {
  using testing::nodemon::NodeFields;
  using testing::nodemon::Record15;
  struct Case {
    NodeFields fields;
    // Handed to the decoder beside the record, and it alone decides whether the node is active:
    // the "A" case has up set to true in its fields but this bit false, and shows as inactive.
    bool upBit;
    std::string statusText, callerText, operation;
    bool active, paging;
  };
  const Case cases[] = {
      {{"D", true, "MARY JONES", "ALBANY", "TW2002", ""},
       true,
       "Out to DOS - in a Door",
       "MARY JONES (ALBANY)",
       "TW2002",
       true,
       false},
      {{"P", true, "JOHN", "HERE", "", ""},
       true,
       "Paging the Sysop",
       "JOHN (HERE)",
       "",
       true,
       true},
      {{"B", true, "", "", "", ""}, true, "Remote Drop to DOS", "", "", true, false},
      {{"A", true, "GONE", "AWAY", "LORD", ""},
       false,
       "(Inactive Node)",
       "GONE (AWAY)",
       "LORD",
       false,
       false},
      {{"", true, "", "", "", ""}, true, "No caller online", "", "", true, false},
  };
  for (const Case& c : cases) {
    const NodeView view =
        ViewOfNode(3, DecodePcboard15Record(Record15(c.fields), c.upBit, false), true, {"JOHN"});
    EXPECT_EQ(view.statusText, c.statusText) << c.fields.code;
    EXPECT_EQ(view.callerText, c.callerText) << c.fields.code;
    // A 15.x node has an operation even when its text is empty. This is an ASSERT because the next
    // check dereferences it.
    ASSERT_TRUE(view.operation.has_value());
    EXPECT_EQ(*view.operation, c.operation) << c.fields.code;  // the bytes after its NUL never
    EXPECT_EQ(view.active, c.active) << c.fields.code;
    EXPECT_EQ(view.paging, c.paging) << c.fields.code;
    // The list holds only "JOHN", so one case is marked. The two cases without a name show that an
    // empty caller does not match it.
    EXPECT_EQ(view.watchedAs.has_value(), c.fields.name == "JOHN") << c.fields.code;
  }
  // The contrast to the 15.x nodes above: the same member stays unset for a 53-byte record.
  EXPECT_FALSE(ViewOfRecord(1, Caller("JOHN"), {}).operation.has_value());
  EXPECT_EQ(LayoutName(NodeFileLayout::kPcboard15), "15.x");
  EXPECT_EQ(LayoutName(NodeFileLayout::kRecords53), "53-byte");
}

TEST(WatchedAs, ComparesLikeTheNodeMonitor) {
  struct Case {
    std::string caller;
    WatchList list;
    // The list entry that matched, as written in the list, and not the caller's name. A match with
    // an empty entry gives "", so has_value() and not the text tells whether there was a match.
    std::optional<std::string> watched;
  };
  const Case cases[] = {
      {"SMITH JANE", {".", "SMITH"}, "SMITH"},
      {"smith jane", {"SMITH"}, "SMITH"},       // case is ignored
      {"JO", {"JOHN SMITH"}, "JOHN SMITH"},     // only the shorter length counts
      {"JOHNSON", {"J?HN"}, "J?HN"},            // ? matches any character
      {"MARY", {".", ".", "."}, std::nullopt},  // the empty-slot mark never matches
      {"MARY", {"", "MARY"}, ""},               // an empty entry matches every caller
      {"", {"", "MARY"}, std::nullopt},         // but a node without a caller matches nothing
      {"MARY", {}, std::nullopt},
      {"BOB", {"ALICE", "BOB", "B"}, "BOB"},  // the first match in list order
  };
  for (const Case& c : cases) EXPECT_EQ(WatchedAs(c.caller, c.list), c.watched) << c.caller;
}

TEST(BannerLines, NamesEachPagingNodeThenEachWatchedCaller) {
  BoardView board;
  const WatchList watch = {"MARY"};
  // Node 4 is both paging and watched and so appears in both groups. The idle node 2 adds nothing.
  board.nodes = {ViewOfRecord(1, Caller("MARY JONES", "O"), watch), ViewOfRecord(2, Idle(), watch),
                 ViewOfRecord(3, Caller("BOB", "P"), watch),
                 ViewOfRecord(4, Caller("MARY SMITH", "P"), watch)};
  // All the paging lines come first, in node order, and then the watched ones. A paging line names
  // the caller, a watched line the entry of the list, which is why nodes 1 and 4 both read MARY.
  const std::vector<std::string> expected = {"BOB is Paging Sysop on node: 3",
                                             "MARY SMITH is Paging Sysop on node: 4",
                                             "MARY Found on Node: 1", "MARY Found on Node: 4"};
  EXPECT_EQ(BannerLines(board), expected);
  // A board with nobody paging or watched gives no lines at all, not an empty one.
  board.nodes = {ViewOfRecord(1, Idle(), watch)};
  EXPECT_TRUE(BannerLines(board).empty());
}

}  // namespace
}  // namespace bellwort
