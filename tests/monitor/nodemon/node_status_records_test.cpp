/*
 * Checks how the layout of a node status file is told, how 15.x records are decoded and how
 * NodeTable keeps nodes of either layout, with strings in memory standing for the file.
 * DetectNodeFileShape() turns the first bytes and the file size into a NodeFileShape, the shape
 * builds or reshapes a NodeTable, fill() copies the file's bytes in, and node() and its companions
 * decode them by node number. With kAsAsked, hold() has to name the wanted nodes before fill().
 * Contents stay in the table from one fill() to the next, and several tests depend on what is kept
 * or dropped in between.
 */
#include "monitor/nodemon/node_status_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "node_fixtures.h"
#include "toolkit/basic_rules.h"

namespace bellwort {
namespace {

using testing::nodemon::Board15;
using testing::nodemon::IdleNodes;
using testing::nodemon::NodeFields;
using testing::nodemon::NodeRecord;
using testing::nodemon::Padded;
using testing::nodemon::PutWord;
using testing::nodemon::Record15;

// Builds the six bytes that open a 15.x file: three 16-bit words, low byte first, so that version
// 150 is stored as 96 00 in hex.
std::string Header(unsigned version, unsigned nodes, unsigned sizeOfRec) {
  std::string header(6, '\0');
  PutWord(header, 0, version);
  PutWord(header, 2, nodes);
  PutWord(header, 4, sizeOfRec);
  return header;
}

// The 15.x layout is accepted for versions 150 to 159 with at least one node, records of 189 bytes
// or more and a file long enough for what the header claims. That is 6 bytes, two maps of one bit
// a node in whole bytes, and the records: for 250 nodes 6 + 2 * 32 + 250 * 189 = 47320. Whatever
// fails is counted as 53-byte records, so 47319 bytes give 892 nodes. Where the header claims
// 40000 nodes, the length is still judged by that number and only the resulting count is limited.
TEST(NodeFileLayout, ToldByTheHeaderAndTheFileSize) {
  constexpr auto k53 = NodeFileLayout::kRecords53;
  constexpr auto k15 = NodeFileLayout::kPcboard15;
  struct Case {
    const char* what;
    std::string head;
    std::int64_t size;
    NodeFileLayout layout;
    int nodes;
  } cases[] = {
      {"250 nodes of 189 bytes", Header(150, 250, 189), 47320, k15, 250},
      {"one byte more than needed", Header(150, 250, 189), 47321, k15, 250},
      {"one byte short", Header(150, 250, 189), 47319, k53, 892},
      {"version 159", Header(159, 1, 189), 197, k15, 1},
      {"version 149", Header(149, 1, 189), 197, k53, 3},
      {"version 160", Header(160, 1, 189), 197, k53, 3},
      {"no nodes", Header(150, 0, 189), 5300, k53, 100},
      {"records of 188 bytes", Header(150, 10, 188), 5300, k53, 100},
      {"longer records of a later version", Header(151, 10, 300), 3010, k15, 10},
      {"longer records, file too short for them", Header(151, 10, 300), 3009, k53, 56},
      {"eight nodes fill one map byte", Header(150, 8, 189), 6 + 2 + 8 * 189, k15, 8},
      {"nine need two", Header(150, 9, 189), 6 + 2 + 9 * 189, k53, 32},
      {"nine with two map bytes", Header(150, 9, 189), 6 + 4 + 9 * 189, k15, 9},
      {"more nodes than a node count holds", Header(150, 40000, 189), 6 + 2 * 5000 + 40000LL * 189,
       k15, kMostNodes},
      {"a file shorter than a header", std::string("\x96\0\x01", 3), 3, k53, 0},
      {"empty", "", 0, k53, 0},
      // A 53-byte board whose node 1 status code reads as version 150: its node active field
      // and caller name then claim far more than the file holds.
      {"53-byte records that begin like a header",
       NodeRecord(std::string("\x96\0", 2), "01", "JOHN SMITH", "BOSTON").substr(0, 6), 5300, k53,
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NodeFileShape shape = DetectNodeFileShape(c.head, c.size);
    EXPECT_EQ(shape.layout, c.layout);
    EXPECT_EQ(shape.nodes, c.nodes);
  }
}

// The parts follow one another: the attention map at 6, the up map 32 bytes later at 38 and the
// records after another 32 at 70. For the 53-byte layout byteSize() counts whole records only, so
// 540 bytes give 530.
TEST(NodeFileLayout, WhereThe15xPartsStand) {
  const NodeFileShape shape = DetectNodeFileShape(Header(150, 250, 189), 47320);
  EXPECT_EQ(shape.attentionOffset, 6u);
  EXPECT_EQ(shape.upOffset, 38u);
  EXPECT_EQ(shape.recordsOffset, 70u);
  EXPECT_EQ(shape.recordSize, 189u);
  EXPECT_EQ(shape.byteSize(), 47320u);
  const NodeFileShape plain = DetectNodeFileShape(std::string(6, ' '), 540);
  EXPECT_EQ(plain.recordsOffset, 0u);
  EXPECT_EQ(plain.recordSize, 53u);
  EXPECT_EQ(plain.byteSize(), 530u);
}

// Some letters mean something else here than in the 53-byte layout, such as N, which is Running
// Event here and Node Chat there, so the two sets of texts must stay apart. A blank status gives
// an empty code, while a NUL is kept as a code of one byte and reads as inactive.
TEST(Pcboard15Decoding, EveryStatusLetter) {
  struct Case {
    char status;
    std::string text;
    std::string code;
  } cases[] = {
      {' ', " No caller online", ""},
      {'A', " Available for Chat", "A"},
      {'B', " Remote Drop to DOS", "B"},
      {'C', " Chatting with SYSOP", "C"},
      {'D', " Out to DOS - in a Door", "D"},
      {'E', " Entering a Message", "E"},
      {'F', " Viewing a File", "F"},
      {'G', " Group Chat", "G"},
      {'H', " Handling Mail", "H"},
      {'L', " Logoff Pending", "L"},
      {'M', " Received Broadcast Msg", "M"},
      {'N', " Running Event", "N"},
      {'O', " Logging Into System", "O"},
      {'P', " Paging the Sysop", "P"},
      {'R', " Recycle BBS", "R"},
      {'S', " Answering Questionnaire", "S"},
      {'T', " Transferring a File", "T"},
      {'U', " Unavailable for Chat", "U"},
      {'W', " Drop to DOS After Logoff", "W"},
      {'X', " Drop to DOS Now", "X"},
      {'\0', " (Inactive Node)", std::string(1, '\0')},
      {'p', " Unknown Status p", "p"},  // case counts
      {'\x1B', " Unknown Status \x1B", "\x1B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.status));
    NodeFields fields;
    // Built by count and character so that the NUL status becomes a string of length one and not
    // an empty one.
    fields.code = std::string(1, c.status);
    fields.name = "SOMEONE";
    const NodeStatus node = DecodePcboard15Record(Record15(fields), true, false);
    EXPECT_EQ(node.statusText, Padded(c.text, 26));
    EXPECT_EQ(Pcboard15StatusText(c.status), Padded(c.text, 26));
    EXPECT_EQ(node.statusCode, c.code);
    // The record is decoded with its up bit set, yet a NUL status still makes the node count as
    // down: both must agree before it is up.
    EXPECT_EQ(node.up, c.status != '\0');
    // Not running by its up bit, whatever the letter says.
    EXPECT_EQ(DecodePcboard15Record(Record15(fields), false, false).statusText,
              Padded(" (Inactive Node)", 26));
  }
}

// The text keeps the 47 columns of the other layout, but this name may have 26 characters: 1 + 26
// + 2 = 29 leaves 18 for the city, and the closing bracket is lost. Blanks before the NUL are
// trimmed and an empty name hides the city.
TEST(Pcboard15Decoding, TextsEndAtTheirNul) {
  struct Case {
    const char* what;
    std::string name;
    std::string city;
    std::string callerText;
  } cases[] = {
      {"name and city", "JOHN SMITH", "BOSTON, MA", " JOHN SMITH (BOSTON, MA)"},
      {"trailing blanks before the NUL", "JANE DOE   ", "PARIS  ", " JANE DOE (PARIS)"},
      {"no caller, a city left behind", "", "BOSTON", ""},
      {"a name that fills its field", std::string(26, 'N'), std::string(25, 'C'),
       " " + std::string(26, 'N') + " (" + std::string(18, 'C')},
      {"control bytes are kept for their glyphs", "A\x01\x1B[2JZ", "\x7F", " A\x01\x1B[2JZ (\x7F)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NodeFields fields{"E", true, c.name, c.city, "TW2002", "SYSTEM GOING DOWN"};
    const NodeStatus node = DecodePcboard15Record(Record15(fields), true, false);
    EXPECT_EQ(node.callerText, Padded(c.callerText, 47));
    EXPECT_EQ(node.callerName, TrimRight(c.name));
    EXPECT_EQ(node.operation, "TW2002");
    EXPECT_EQ(node.message, "SYSTEM GOING DOWN");
  }
}

// The values are chosen so that a wrong byte or word order shows: 0x0102 read the other way round
// would be 513 and not 258, and 86400 is 0x00015180, too big for one word. The last word, at 187,
// ends the record at exactly 189 bytes.
TEST(Pcboard15Decoding, NumbersAndFlags) {
  std::string record = Record15({"P", true, "JOHN", "X", "", ""});
  record[1] = 1;                 // mail waiting
  PutWord(record, 2, 0x0102);    // paged by node 258
  record[184] = 7;               // on channel 7
  PutWord(record, 185, 0x5180);  // 86400 seconds: the low word first
  PutWord(record, 187, 0x0001);
  const NodeStatus node = DecodePcboard15Record(record, true, true);
  EXPECT_TRUE(node.mailWaiting);
  EXPECT_EQ(node.pager, 258);
  EXPECT_EQ(node.pagerChannel, 7);
  EXPECT_EQ(node.lastUpdate, 86400);
  EXPECT_TRUE(node.attention);
  EXPECT_TRUE(node.operation.empty());
  EXPECT_TRUE(node.message.empty());
}

// Node n stands in byte (n - 1) / 8 of a map, at bit (n - 1) % 8 counted from the lowest. Nodes 8,
// 9, 16 and 17 lie on both sides of the byte borders, where a slip by one would show.
TEST(Pcboard15Table, BitMapsInNodeOrder) {
  // 17 nodes: three bytes in each map; node 17 is bit 0 of the third.
  const std::vector<int> marked{1, 8, 9, 16, 17};
  std::vector<NodeFields> nodes = IdleNodes(17);
  for (int n = 1; n <= 17; ++n) {
    nodes[static_cast<std::size_t>(n - 1)].up =
        std::find(marked.begin(), marked.end(), n) != marked.end();
  }
  std::string bytes = Board15(nodes);
  // The attention map holds the nodes the up map does not.
  bytes[6] = static_cast<char>(~bytes[9]);
  bytes[7] = static_cast<char>(~bytes[10]);
  // The mask keeps just the bit of node 17. Without it the inverted byte would also set bits for
  // nodes 18 to 24, which the file does not have.
  bytes[8] = static_cast<char>(~bytes[11] & 0x01);
  NodeTable table(DetectNodeFileShape(bytes, static_cast<std::int64_t>(bytes.size())));
  ASSERT_EQ(table.count(), 17);
  EXPECT_EQ(table.fill(bytes), bytes.size());
  std::vector<int> up;
  std::vector<int> attention;
  for (int n = 1; n <= 17; ++n) {
    if (table.node(n).up) up.push_back(n);
    if (table.node(n).attention) attention.push_back(n);
  }
  EXPECT_EQ(up, marked);
  EXPECT_EQ(attention, (std::vector<int>{2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15}));
  // Nodes 8 and 2 are both idle; the up bit alone makes one read as having no caller and the other
  // as inactive.
  EXPECT_EQ(table.node(8).statusText, Padded(" No caller online", 26));
  EXPECT_EQ(table.node(2).statusText, Padded(" (Inactive Node)", 26));
  EXPECT_EQ(table.node(18).statusText, Padded(" (Inactive Node)", 26));  // out of range
}

TEST(Pcboard15Table, LongerRecordsAndAShrunkFile) {
  std::vector<NodeFields> nodes{{"T", true, "FIRST", "A", "", ""},
                                {"D", true, "SECOND", "B", "LORD", ""},
                                {"E", true, "THIRD", "C", "", ""}};
  const std::string bytes = Board15(nodes, 400);
  NodeTable table(DetectNodeFileShape(bytes, static_cast<std::int64_t>(bytes.size())));
  // The step from one node to the next comes from the header and not from a fixed 189. With the
  // wrong step, node 2 would be read from the middle of the first record.
  ASSERT_EQ(table.shape().recordSize, 400u);
  table.fill(bytes);
  EXPECT_EQ(table.node(2).callerName, "SECOND");
  EXPECT_EQ(table.node(2).operation, "LORD");
  EXPECT_EQ(table.node(3).statusText, Padded(" Entering a Message", 26));
  // Shrunk to the first record: the others stay as they were.
  nodes[0].name = "NEWCOMER";
  // The cut leaves the 6-byte header, one byte for each map and one record, 408 bytes. It goes
  // straight to fill(), which works by the shape the table already has; detection would call it
  // 53-byte records, since three of 400 bytes need 1208.
  table.fill(Board15(nodes, 400).substr(0, 8 + 400));
  EXPECT_EQ(table.callerName(1), "NEWCOMER");
  EXPECT_EQ(table.callerName(3), "THIRD");
  EXPECT_EQ(table.statusCode(2), "D");
}

TEST(NodeTableReshape, ANewLayoutKeepsTheNodeCount) {
  // A 53-byte table of 4 nodes takes the 15.x layout of a 2-node file.
  NodeTable table(4);
  table.fill(NodeRecord("A", "01", "OLD", "X") + NodeRecord("T", "01", "KEPT", "Y"));
  // The second node is spelled out as down, because an empty {} stands for a node that is up, as
  // the end of this test shows.
  const std::string bytes = Board15({{"P", true, "NEW", "Z", "", ""}, {"", false, "", "", "", ""}});
  table.reshape(DetectNodeFileShape(bytes, static_cast<std::int64_t>(bytes.size())));
  EXPECT_EQ(table.count(), 4);
  EXPECT_EQ(table.shape().layout, NodeFileLayout::kPcboard15);
  // Nothing of another layout is kept: every node waits for the file.
  EXPECT_EQ(table.node(2).statusText, Padded(" (Inactive Node)", 26));
  table.fill(bytes);
  EXPECT_EQ(table.node(1).callerText, Padded(" NEW (Z)", 47));
  EXPECT_EQ(table.statusCode(1), "P");
  EXPECT_FALSE(table.node(2).up);
  EXPECT_FALSE(table.node(3).up);  // beyond what the file maps

  // The same layout with longer records: what each node held stays until the next read.
  const std::string longer = Board15({{"C", true, "LATER", "W", "", ""}, {}}, 250);
  // Only the record size differs, 250 against 189, so the old contents are carried over to the new
  // spacing and readers see no gap before the next fill().
  table.reshape(DetectNodeFileShape(longer, static_cast<std::int64_t>(longer.size())));
  EXPECT_EQ(table.node(1).callerName, "NEW");
  EXPECT_TRUE(table.node(1).up);
  table.fill(longer);
  EXPECT_EQ(table.node(1).callerName, "LATER");
  EXPECT_TRUE(table.node(2).up);
}

// Callers on every node, each named by its number.
std::vector<NodeFields> NamedNodes(int count) {
  std::vector<NodeFields> nodes = IdleNodes(count);
  for (int n = 1; n <= count; ++n) {
    nodes[static_cast<std::size_t>(n - 1)] = {"T", true, "CALLER " + std::to_string(n),
                                              "X", "",   ""};
  }
  return nodes;
}

TEST(NodeTableHolding, AnAsAskedTableKeepsTheNodesAskedFor) {
  const std::string bytes = Board15(NamedNodes(40));
  const NodeFileShape shape = DetectNodeFileShape(bytes, static_cast<std::int64_t>(bytes.size()));
  NodeTable table(shape, NodeHolding::kAsAsked);
  // 40 nodes need five bytes in each map, so the table starts with 6 + 2 * 5 = 16 bytes and no
  // record.
  EXPECT_EQ(table.byteSize(), shape.recordsOffset) << "the header and the maps alone";
  EXPECT_FALSE(table.holds(1));

  struct Asked {
    std::vector<std::int64_t> offsets;  // of the pieces not held before
    std::vector<std::size_t> sizes;
  };
  const auto ask = [&](int first, int last, std::vector<int> also) {
    Asked asked;
    // hold() returns only the stretches of the file that it newly holds, so a caller can read just
    // these. Neighbouring nodes share one piece.
    for (const NodeTable::Piece& piece : table.hold(first, last, also)) {
      asked.offsets.push_back(piece.fileOffset);
      asked.sizes.push_back(piece.size);
    }
    return asked;
  };
  const auto offsetOf = [&](int n) {
    return static_cast<std::int64_t>(shape.recordsOffset + (n - 1) * shape.recordSize);
  };
  // A window, node 1 and a node out of range (left out), in the file's order.
  Asked asked = ask(10, 12, {30, 1, 0, 41});
  EXPECT_EQ(asked.offsets, (std::vector<std::int64_t>{offsetOf(1), offsetOf(10), offsetOf(30)}));
  EXPECT_EQ(asked.sizes, (std::vector<std::size_t>{189, 3 * 189, 189}));
  EXPECT_EQ(table.byteSize(), shape.recordsOffset + 5 * 189);
  EXPECT_EQ(table.node(11).statusText, Padded(" (Inactive Node)", 26)) << "not read yet";
  table.fill(bytes);
  for (const int n : {1, 10, 11, 12, 30}) {
    EXPECT_EQ(table.node(n).callerName, "CALLER " + std::to_string(n)) << n;
  }
  // A node that is not held gives an empty name just as one without a caller does; holds() tells
  // the two apart.
  EXPECT_EQ(table.callerName(20), "") << "not held";
  EXPECT_EQ(table.statusCode(30), "T");

  // The window moves on: what it still shows is kept, only the new nodes wait for the file.
  asked = ask(11, 14, {1});
  EXPECT_EQ(asked.offsets, (std::vector<std::int64_t>{offsetOf(13)}));
  EXPECT_EQ(asked.sizes, (std::vector<std::size_t>{2 * 189}));
  EXPECT_EQ(table.callerName(12), "CALLER 12");
  EXPECT_EQ(table.callerName(1), "CALLER 1");
  EXPECT_FALSE(table.holds(10));
  EXPECT_FALSE(table.holds(30));
  table.fill(bytes);
  EXPECT_EQ(table.callerName(14), "CALLER 14");

  // Reshaped to longer records of the same layout: the nodes asked for stay held, with
  // what they held.
  const std::string longer = Board15(NamedNodes(40), 250);
  table.reshape(DetectNodeFileShape(longer, static_cast<std::int64_t>(longer.size())));
  EXPECT_EQ(table.callerName(13), "CALLER 13");
  EXPECT_FALSE(table.holds(15));
  // Still five nodes, now of 250 bytes: 16 + 5 * 250 = 1266.
  EXPECT_EQ(table.byteSize(), table.shape().recordsOffset + 5 * 250);
}

TEST(NodeTableHolding, TheBiggestBoardCostsItsWindow) {
  const std::string header = Header(150, kMostNodes, 189);
  const std::int64_t size = 6 + 2 * 4096 + std::int64_t{kMostNodes} * 189;
  // The header and a size are enough to tell the shape, so the test needs no file contents of
  // several megabytes.
  const NodeFileShape shape = DetectNodeFileShape(header, size);
  ASSERT_EQ(shape.nodes, kMostNodes);
  NodeTable table(shape, NodeHolding::kAsAsked);
  table.hold(32000, 32042, std::vector<int>{1, 5});
  // The window has 43 nodes, and nodes 1 and 5 bring it to 45. That makes 8198 + 8505 = 16703
  // bytes, against the full file length for the table built below without kAsAsked.
  EXPECT_EQ(table.byteSize(), 6 + 2 * 4096 + 45 * 189);
  EXPECT_EQ(NodeTable(shape).byteSize(), static_cast<std::size_t>(size));
}

TEST(NodeTableHolding, The53ByteLayoutIsHeldWhole) {
  std::string bytes;
  for (int n = 1; n <= 30; ++n) bytes += NodeRecord("A", "01", "N" + std::to_string(n), "X");
  NodeTable table(DetectNodeFileShape(bytes, static_cast<std::int64_t>(bytes.size())),
                  NodeHolding::kAsAsked);
  // Nothing is new to a table that already holds the whole layout, so no piece is returned. The
  // request is still remembered, and the reshape below relies on it.
  EXPECT_TRUE(table.hold(5, 7, std::vector<int>{1}).empty());
  table.fill(bytes);
  EXPECT_EQ(table.callerName(20), "N20");
  EXPECT_EQ(table.byteSize(), bytes.size());

  // Given the 15.x layout, it holds the nodes last asked for.
  const std::string board15 = Board15(NamedNodes(30));
  table.reshape(DetectNodeFileShape(board15, static_cast<std::int64_t>(board15.size())));
  // The change of layout dropped the old contents, so the held nodes need this fill before they
  // have names again.
  table.fill(board15);
  for (const int n : {1, 5, 6, 7}) EXPECT_EQ(table.callerName(n), "CALLER " + std::to_string(n));
  EXPECT_FALSE(table.holds(20));
}

// 27 bytes are less than one record, so the table has no nodes with either way of holding, and
// node 1 is answered as a number out of range.
TEST(NodeTableHolding, AFileOfNoWholeRecordFillsNothing) {
  const std::string bytes = "A 01CUT" + std::string(20, ' ');
  for (const NodeHolding holding : {NodeHolding::kWhole, NodeHolding::kAsAsked}) {
    NodeTable table(DetectNodeFileShape(bytes, static_cast<std::int64_t>(bytes.size())), holding);
    ASSERT_EQ(table.count(), 0);
    EXPECT_EQ(table.fill(bytes), 0u);
    EXPECT_EQ(table.node(1).statusText, Padded(" (Inactive Node)", 26));
  }
}

TEST(NodeRecordLayout, EachLayoutSaysWhatItIs) {
  EXPECT_EQ(LayoutDescriptor(NodeFileLayout::kRecords53).name, "53-byte");
  EXPECT_EQ(LayoutDescriptor(NodeFileLayout::kPcboard15).name, "15.x");
  EXPECT_FALSE(LayoutDescriptor(NodeFileLayout::kRecords53).showsActivity);
  EXPECT_TRUE(LayoutDescriptor(NodeFileLayout::kPcboard15).showsActivity);
  // Guards the pairing of layouts and descriptors: if their order came apart, a shape would be
  // handled by the rules of the other layout.
  for (const NodeFileLayout layout : {NodeFileLayout::kRecords53, NodeFileLayout::kPcboard15}) {
    NodeFileShape shape;
    shape.layout = layout;
    EXPECT_EQ(shape.descriptor().layout, layout);
  }
}

}  // namespace
}  // namespace bellwort
