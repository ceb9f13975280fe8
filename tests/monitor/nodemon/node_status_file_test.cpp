/*
 * Checks how 53-byte node status records are decoded into texts and how the file that holds them
 * is opened, measured, read and probed. The decoding tests work on records built in memory. The
 * tests that need a file put one into a FakePlatform directory and reach it through a
 * NodeStatusFile by its C: path: open() comes first, size() gives the length that shapes the
 * NodeTable, and read() takes that table and a fresh size. The table lives on between reads, so
 * the tests change, replace or remove the file in between and look at what the table then holds.
 */
#include "monitor/nodemon/node_status_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "node_fixtures.h"
#include "testkit/fake_platform.h"

namespace bellwort {
namespace {

using testing::FakePlatform;
using testing::nodemon::Board15;
using testing::nodemon::NodeRecord;
using testing::nodemon::Padded;

// The active field decides first: blanks there give the inactive text even when the code is A or
// P. With the node running, two blanks mean no caller, a known letter followed by a blank picks
// its text, and other codes are shown as they stand after "Chatting with Node". The NUL case
// passes explicit lengths (20 characters of text plus two NULs make 22), because a plain literal
// would end at its first NUL.
TEST(NodeStatusDecoding, StatusTexts) {
  struct Case {
    std::string code;
    std::string active;
    std::string text;
  } cases[] = {
      {"A", "01", " Available for Chat"},
      {"D", "01", " In a DOOR"},
      {"E", "01", " Entering a Message"},
      {"G", "01", " Group Chat"},
      {"L", "01", " Logoff Pending"},
      {"N", "01", " Node Chat"},
      {"O", "01", " Logging Into System"},
      {"P ", "01", " Paging the Sysop"},
      {"R", "01", " Chat Request Sent"},
      {"S", "01", " Filling Out A Script"},
      {"T", "01", " Transferring a File"},
      {"U", "01", " Unavailable for Chat"},
      {"X", "01", " Drop to DOS Pending"},
      {"W", "01", " Waiting For Node To Chat"},
      {"  ", "01", " No caller online"},
      {"C", "01", " Chatting with SYSOP"},
      {"12", "01", " Chatting with Node 12"},
      {"p ", "01", " Chatting with Node p"},
      {" P", "01", " Chatting with Node  P"},  // a leading blank matches no letter
      {"A", "  ", " (Inactive Node)"},
      {"P", " ", " (Inactive Node)"},
      {"  ", "X", " No caller online"},  // anything but blanks means running
      {std::string("\0\0", 2), "01", std::string(" Chatting with Node \0\0", 22)},
  };
  for (const Case& c : cases) {
    const std::string record = NodeRecord(c.code, c.active, "SOMEONE", "SOMEWHERE");
    // The text comes back filled to a fixed width of 26, so a short status still covers the whole
    // of its place on the screen.
    EXPECT_EQ(StatusText(record), Padded(c.text, 26)) << "[" << c.code << "]";
  }
}

// The result is 47 wide whatever the fields hold. In the longest case one blank, 25 letters of
// name and " (" take 28, which leaves 19 for the city, so "CHRS" and the closing bracket are cut
// off. An empty name blanks the whole text, even with a city still in the record.
TEST(NodeStatusDecoding, CallerTexts) {
  struct Case {
    std::string name;
    std::string city;
    std::string text;
  } cases[] = {
      {"JOHN SMITH", "BOSTON", " JOHN SMITH (BOSTON)"},
      {"", "BOSTON", ""},
      {"  LEADING", "X", "   LEADING (X)"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", "CITY OF TWENTY FOUR CHRS",
       " ABCDEFGHIJKLMNOPQRSTUVWXY (CITY OF TWENTY FOUR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CallerText(NodeRecord("O", "01", c.name, c.city)), Padded(c.text, 47)) << c.name;
  }
}

TEST(NodeStatusDecoding, FieldsLoseTrailingBlanksOnly) {
  // The leading blank of the code and the two blanks inside the name must survive. The city
  // literal reaches NodeRecord as a C string and so ends at its NUL, leaving just "A".
  const std::string record = NodeRecord(" P", "1", " JANE  DOE", "A\0B");
  EXPECT_EQ(StatusCode(record), " P");
  EXPECT_EQ(NodeActiveField(record), "1");
  EXPECT_EQ(CallerName(record), " JANE  DOE");
  EXPECT_EQ(CallerCity(record), std::string("A\0B", 1));  // NodeRecord pads from the NUL on
}

// A part record at the end is not counted: 582 bytes are ten records and 52 bytes over, hence 10,
// while 583 is exactly 11 * 53. The last size would give 40000 nodes and is held to kMostNodes.
TEST(NodeStatusFile, NodeCountCountsWholeRecords) {
  struct Case {
    std::int64_t size;
    int nodes;
  } cases[] = {{0, 0},    {52, 0},   {53, 1},   {530, 10},
               {540, 10}, {582, 10}, {583, 11}, {53LL * 40000, kMostNodes}};
  for (const Case& c : cases) EXPECT_EQ(NodeCountFor(c.size), c.nodes) << c.size;
}

// Result 0 means opened. A missing file, a missing directory and a drive that is not there each
// have their own number, and the lower-case path shows that names match whatever their case.
TEST(NodeStatusFile, OpenErrors) {
  FakePlatform fake;
  fake.writeFile("BOARD/USERNET.DAT", std::string(530, ' '));
  struct Case {
    const char* name;
    int error;
  } cases[] = {
      {"C:\\BOARD\\USERNET.DAT", 0},   {"C:\\board\\usernet.dat", 0},
      {"C:\\BOARD\\MISSING.DAT", 258}, {"C:\\NOWHERE\\USERNET.DAT", 259},
      {"Q:\\USERNET.DAT", 271},
  };
  for (const Case& c : cases) {
    NodeStatusFile file(fake.platform(), c.name);
    EXPECT_EQ(file.open(), c.error) << c.name;
  }
}

TEST(NodeStatusFile, ReadsNoFurtherThanTheTableAndKeepsWhatAShrunkFileLost) {
  FakePlatform fake;
  const std::string first = NodeRecord("A", "01", "ONE", "X");
  const std::string second = NodeRecord("D", "01", "TWO", "Y");
  const std::string third = NodeRecord("T", "01", "THREE", "Z");
  fake.writeFile("USERNET.DAT", first + second + std::string(10, '#'));
  NodeStatusFile file(fake.platform(), "C:\\USERNET.DAT");
  ASSERT_EQ(file.open(), 0);
  // Starts at a value other than 0 so that the check below proves size() sets it on success too.
  int error = -1;
  const std::int64_t size = file.size(error);
  ASSERT_EQ(error, 0);
  ASSERT_EQ(size, 116);
  // 116 bytes are two records and ten bytes over, so the table gets two nodes and the '#' tail is
  // left out of the read: 2 * 53 = 106.
  NodeTable table(NodeCountFor(size));
  ASSERT_EQ(table.count(), 2);
  EXPECT_EQ(file.read(table, size), 106);
  EXPECT_EQ(table.record(1), first);
  EXPECT_EQ(table.record(2), second);
  // Nodes are numbered from 1. Numbers on either side of the table give an empty record instead of
  // reaching outside it.
  EXPECT_TRUE(table.record(0).empty());
  EXPECT_TRUE(table.record(3).empty());

  // Grown: only the table's two records are read.
  fake.writeFile("USERNET.DAT", third + first + second);
  // The size is asked again before the read, as the file may have changed; here it is 159 bytes,
  // but the table limits the read to 106.
  EXPECT_EQ(file.read(table, file.size(error)), 106);
  EXPECT_EQ(table.record(1), third);
  EXPECT_EQ(table.record(2), first);

  // Shrunk to one record: the second stays as it was.
  fake.writeFile("USERNET.DAT", second);
  EXPECT_EQ(file.read(table, file.size(error)), 53);
  EXPECT_EQ(table.record(1), second);
  EXPECT_EQ(table.record(2), first);
}

TEST(NodeStatusFile, FollowsAFileReplacedUnderItsName) {
  FakePlatform fake;
  const std::string before = NodeRecord("A", "01", "BEFORE", "X");
  const std::string after = NodeRecord("P", "01", "AFTER", "Y");
  fake.writeFile("USERNET.DAT", before);
  NodeStatusFile file(fake.platform(), "C:\\USERNET.DAT");
  ASSERT_EQ(file.open(), 0);
  NodeTable table(1);
  int error = 0;
  file.read(table, file.size(error));
  EXPECT_EQ(table.record(1), before);

  // Written elsewhere and renamed over the old one, as many writers do.
  fake.writeFile("NEW.DAT", after);
  // The rename gives the name another file, while a descriptor opened earlier would still lead to
  // the old one. The next read must therefore follow the name and not the open descriptor.
  std::filesystem::rename(fake.root() / "NEW.DAT", fake.root() / "USERNET.DAT");
  file.read(table, file.size(error));
  EXPECT_EQ(table.record(1), after);

  // Moved away: the name reads as an empty file, and the probe makes none in its place.
  std::filesystem::rename(fake.root() / "USERNET.DAT", fake.root() / "MOVED.DAT");
  // A missing file still counts as reachable as long as its directory is there; compare
  // ProbeFailsWhenTheDirectoryIsGone. This leaves room for the moment between a writer's removal
  // and its rename.
  EXPECT_TRUE(file.reachable());
  EXPECT_FALSE(fake.fileExists("USERNET.DAT"));
  EXPECT_EQ(file.size(error), 0);
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(fake.fileExists("USERNET.DAT"));

  // Back under its name: read again from there.
  fake.writeFile("USERNET.DAT", before);
  file.read(table, file.size(error));
  EXPECT_EQ(table.record(1), before);
}

// A FIFO put in the file's place would hang a reopen for good: it is refused at once.
TEST(NodeStatusFile, AFifoInItsPlaceIsRefusedWithoutWaiting) {
  FakePlatform fake;
  fake.writeFile("USERNET.DAT", NodeRecord("A", "01", "BEFORE", "X"));
  NodeStatusFile file(fake.platform(), "C:\\USERNET.DAT");
  ASSERT_EQ(file.open(), 0);
  // The regular file has to go first, since mkfifo fails when the name already exists.
  std::filesystem::remove(fake.root() / "USERNET.DAT");
  ASSERT_EQ(::mkfifo((fake.root() / "USERNET.DAT").c_str(), 0600), 0);
  int error = 0;
  // Its result is not checked. What matters is that it returns, because a plain open of a FIFO for
  // reading waits until some writer opens the other end.
  file.size(error);
  EXPECT_FALSE(file.reachable());
  NodeStatusFile fresh(fake.platform(), "C:\\USERNET.DAT");
  EXPECT_EQ(fresh.open(), 256 + 5);
}

TEST(NodeStatusFile, TheLayoutIsToldAgainWhenTheFileIsReplaced) {
  FakePlatform fake;
  const std::string plain = NodeRecord("A", "01", "PLAIN", "X") + NodeRecord("T", "01", "B", "Y");
  fake.writeFile("USERNET.DAT", plain);
  NodeStatusFile file(fake.platform(), "C:\\USERNET.DAT");
  ASSERT_EQ(file.open(), 0);
  int error = 0;
  const std::int64_t size = file.size(error);
  NodeTable table(file.shape(size));
  ASSERT_EQ(table.shape().layout, NodeFileLayout::kRecords53);
  EXPECT_EQ(file.read(table, size), 106);
  EXPECT_EQ(table.node(1).callerName, "PLAIN");

  // Renamed over the old one: read as 15.x, with the node count of the start.
  const std::string board15 = Board15({{"P", true, "FIFTEEN", "Z", "", ""}, {}, {}});
  fake.writeFile("NEW.DAT", board15);
  std::filesystem::rename(fake.root() / "NEW.DAT", fake.root() / "USERNET.DAT");
  file.read(table, file.size(error));
  EXPECT_EQ(table.shape().layout, NodeFileLayout::kPcboard15);
  // The new file has three nodes in 6 + 2 + 3 * 189 = 575 bytes, yet the table keeps the two it
  // was built with: a change of layout does not change the node count.
  EXPECT_EQ(table.count(), 2);
  EXPECT_EQ(table.node(1).callerName, "FIFTEEN");
  EXPECT_EQ(table.statusCode(1), "P");

  // And back to 53-byte records, the shape read from the file's first bytes each time.
  fake.writeFile("NEW.DAT", plain);
  std::filesystem::rename(fake.root() / "NEW.DAT", fake.root() / "USERNET.DAT");
  file.read(table, file.size(error));
  EXPECT_EQ(table.shape().layout, NodeFileLayout::kRecords53);
  EXPECT_EQ(table.node(2).statusText, Padded(" Transferring a File", 26));
}

TEST(NodeStatusFile, AFileRewrittenInPlaceIsToldAgainByItsSizeOrItsFirstBytes) {
  const std::string plain = NodeRecord("A", "01", "PLAIN", "X") + NodeRecord("T", "01", "B", "Y");
  const std::string board15 = Board15({{"P", true, "FIFTEEN", "Z", "", ""}, {}, {}});
  // 15.x of two nodes with records of 45 bytes more than known: 6 + 2 + 2 * 234 = 476
  // bytes, as long as nine 53-byte records, less five bytes; padded to the same length.
  const std::string longer15 = Board15({{"C", true, "LONGER", "W", "", ""}, {}}, 234);
  // Two records grow to nine, 477 bytes, and are cut by one to 476. The ninth is then incomplete,
  // so a table built from this content has 8 nodes, the count expected in the fourth case.
  std::string sameLength53 = plain;
  while (sameLength53.size() < longer15.size()) sameLength53 += NodeRecord("U", "01", "Q", "R");
  sameLength53.resize(longer15.size(), ' ');
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    NodeFileLayout layout;
    int nodes;  // of the start
    std::string callerOfNode1;
  } cases[] = {
      {"53-byte records to 15.x", plain, board15, NodeFileLayout::kPcboard15, 2, "FIFTEEN"},
      {"15.x to 53-byte records", board15, plain, NodeFileLayout::kRecords53, 3, "PLAIN"},
      {"the same length, another header", longer15, sameLength53, NodeFileLayout::kRecords53, 2,
       "PLAIN"},
      {"the same length, a header now", sameLength53, longer15, NodeFileLayout::kPcboard15, 8,
       "LONGER"},
      {"the same layout, a node changed", plain,
       NodeRecord("E", "01", "CHANGED", "X") + plain.substr(53), NodeFileLayout::kRecords53, 2,
       "CHANGED"},
  };
  ASSERT_EQ(sameLength53.size(), longer15.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform fake;
    const std::filesystem::path path = fake.writeFile("USERNET.DAT", c.before);
    NodeStatusFile file(fake.platform(), "C:\\USERNET.DAT");
    ASSERT_EQ(file.open(), 0);
    int error = 0;
    const std::int64_t size = file.size(error);
    NodeTable table(file.shape(size), NodeHolding::kAsAsked);
    // In the 15.x layout a kAsAsked table keeps only the nodes asked for, so node 1 must be asked
    // for before the read or its name would come back empty.
    table.hold(1, 2);
    file.read(table, size);
    // The word struct is needed because the function stat hides the type of the same name.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    fake.writeFile("USERNET.DAT", c.after);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // An unchanged inode proves that the content was rewritten and the file not replaced.
    // Otherwise this would test the same path as the rename tests above, and the new layout could
    // be noticed merely from the new file.
    ASSERT_EQ(after.st_ino, before.st_ino) << "rewritten in place";
    file.read(table, file.size(error));
    EXPECT_EQ(table.shape().layout, c.layout);
    EXPECT_EQ(table.count(), c.nodes) << "the node count of the start";
    EXPECT_EQ(table.node(1).callerName, c.callerOfNode1);
  }
}

TEST(NodeStatusFile, ProbeFailsWhenTheDirectoryIsGone) {
  FakePlatform fake;
  fake.writeFile("BOARD/USERNET.DAT", std::string(53, ' '));
  NodeStatusFile file(fake.platform(), "C:\\BOARD\\USERNET.DAT");
  ASSERT_EQ(file.open(), 0);
  EXPECT_TRUE(file.reachable());
  std::filesystem::remove_all(fake.root() / "BOARD");
  EXPECT_FALSE(file.reachable());
}

}  // namespace
}  // namespace bellwort
