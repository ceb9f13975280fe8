// What the live streams are told after a read: nothing, the whole board, or only the changed
// nodes, whose bytes stay those of the change on the largest board; and the heartbeat.
#include "web/live_events.h"

#include <gtest/gtest.h>

#include "json_reader.h"

namespace bellwort {
namespace {

// Each name carries its node's number, so a test can tell from the text which node it got. Zero
// nodes give a board with a head only.
BoardView BigBoard(int nodes) {
  BoardView board;
  board.board = "main";
  board.reads = 7;
  board.readAt = 1798037045;
  for (int n = 1; n <= nodes; ++n) {
    NodeView node;
    node.node = n;
    node.active = true;
    node.status = "O";
    node.statusText = "Available for CHAT";
    node.name = "CALLER " + std::to_string(n);
    node.city = "SOMEWHERE, ST";
    node.callerText = node.name + " (" + node.city + ")";
    board.nodes.push_back(node);
  }
  return board;
}

TEST(EventAfterRead, AChangeOnTheLargestBoardCostsItsNodesBytesOnly) {
  const BoardView board = BigBoard(32767);
  // The counter shows whether the whole board was asked for. Both it and the text are captured by
  // reference and the text is returned by reference, so they must outlive every call.
  int wholeAsked = 0;
  const std::string whole = "{\"whole\":true}";
  const auto wholeJson = [&]() -> const std::string& {
    ++wholeAsked;
    return whole;
  };

  // A change with no nodes and without the whole mark gives no event at all.
  EXPECT_FALSE(EventAfterRead(board, BoardChange{}, wholeJson).has_value());

  BoardChange two;
  // The higher node is put first to show that the event keeps this order.
  two.nodes = {20000, 5};
  const auto change = EventAfterRead(board, two, wholeJson);
  ASSERT_TRUE(change.has_value());
  EXPECT_EQ(change->name, "change");
  // The names and cities of all 32767 nodes take over half a megabyte, so this bound can hold only
  // if the other nodes stay out.
  EXPECT_LT(change->data.size(), 1024u);
  const auto parsed = testing::web::JsonReader::Parse(change->data);
  EXPECT_EQ(parsed["board"].text(), "main");
  ASSERT_EQ(parsed["nodes"].array().size(), 2u);
  EXPECT_EQ(parsed["nodes"].array().at(0)["node"].number(), 20000);
  EXPECT_EQ(parsed["nodes"].array().at(0)["name"].text(), "CALLER 20000");
  EXPECT_EQ(parsed["nodes"].array().at(1)["node"].number(), 5);
  // A change of single nodes must never have the whole board built.
  EXPECT_EQ(wholeAsked, 0);

  BoardChange grown;
  grown.whole = true;
  const auto all = EventAfterRead(board, grown, wholeJson);
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->name, "board");
  // The whole text is passed on unchanged and asked for once.
  EXPECT_EQ(all->data, whole);
  EXPECT_EQ(wholeAsked, 1);
}

TEST(EventAfterRead, TheHeartbeatTellsEachBoardsReads) {
  BoardView one = BigBoard(1);
  BoardView two = BigBoard(0);
  two.board = "second";
  two.reads = 0;
  two.readAt = 0;
  const LiveEvent beat = Heartbeat({&one, &two}, 1798037050);
  EXPECT_EQ(beat.name, "reads");
  const auto parsed = testing::web::JsonReader::Parse(beat.data);
  // The time is that of the beat, taken from the second argument, five seconds after the first
  // board's last read.
  EXPECT_EQ(parsed["at"].text(), "2026-12-23T14:44:10Z");
  ASSERT_EQ(parsed["boards"].array().size(), 2u);
  EXPECT_EQ(parsed["boards"].array().at(0)["board"].text(), "main");
  EXPECT_EQ(parsed["boards"].array().at(0)["reads"].number(), 7);
  EXPECT_EQ(parsed["boards"].array().at(1)["board"].text(), "second");
  // A board that was never read is still listed, with null for its time.
  EXPECT_TRUE(parsed["boards"].array().at(1)["readAt"].isNull());
}

}  // namespace
}  // namespace bellwort
