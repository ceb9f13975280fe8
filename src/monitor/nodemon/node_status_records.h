// The bytes of PCBoard's node status file USERNET.DAT turned into what each node shows, in
// both layouts PCBoard has written: plain 53-byte records, and the 15.x file of a header,
// two bit maps and longer records. Nothing here draws or opens anything, so any program that
// reads the file (the node monitor, or one that shows the board elsewhere) links this alone.
//
// Use, for a file of fileSize bytes whose first bytes are head (kNodeFileHeaderSize will do):
//   NodeTable table(DetectNodeFileShape(head, fileSize));  // once, and again when replaced
//   table.fill(bytes);            // the file from its start; or read each of pieces()
//   NodeStatus node = table.node(n);   // n from 1 to table.count()
// The layout is told by the file alone: a plausible 15.x header whose sizes fit the file, or
// else the 53-byte records. What a layout is (its name, how it is told, how its records
// decode, what is shown of it) is its NodeRecordLayout, so no reader compares layouts itself.
// A table may hold every node, or (NodeHolding::kAsAsked) only the nodes a screen asks for.
// This interface is kept stable for its other readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bellwort {

inline constexpr int kNodeRecordSize = 53;
// The node count is a 16-bit number; a larger file shows its first 32767 nodes.
inline constexpr int kMostNodes = 32767;
inline constexpr std::size_t kStatusTextWidth = 26;
inline constexpr std::size_t kCallerTextWidth = 47;

// 15.x: Version, NumOfNodes and SizeOfRec, 16 bits each, little-endian.
inline constexpr std::size_t kNodeFileHeaderSize = 6;
// The 15.x record's known fields end here; longer records carry more we do not read.
inline constexpr std::size_t kPcboard15RecordSize = 189;

enum class NodeFileLayout {
  kRecords53,  // one 53-byte record per node, no header
  kPcboard15,  // header, attention bits, up bits, SizeOfRec-byte records
};

struct NodeRecordLayout;

// Where a layout keeps what; offsets count from the file's first byte.
struct NodeFileShape {
  NodeFileLayout layout = NodeFileLayout::kRecords53;
  int nodes = 0;  // nodes the table holds
  std::size_t recordSize = kNodeRecordSize;
  std::size_t recordsOffset = 0;
  // 15.x only: the bit maps (node 1 is bit 0 of the first byte) and the nodes they hold.
  std::size_t attentionOffset = 0;
  std::size_t upOffset = 0;
  int mappedNodes = 0;

  // The file's first bytes that hold every node of the table.
  std::size_t byteSize() const {
    return recordsOffset + static_cast<std::size_t>(nodes) * recordSize;
  }
  // What the layout is.
  const NodeRecordLayout& descriptor() const;
  friend bool operator==(const NodeFileShape&, const NodeFileShape&) = default;
};

// The layout of a file of fileSize bytes that begins with head.
NodeFileShape DetectNodeFileShape(std::string_view head, std::int64_t fileSize);

// Nodes in a 53-byte file of the given size: whole records only.
int NodeCountFor(std::int64_t fileSize);

// One node as the file tells it. Texts are code page 437 bytes, any of which may be a
// control code: whoever shows them draws each byte as its glyph.
struct NodeStatus {
  // What the alerts look at, trailing blanks removed: "P" pages the sysop, "C" chats with
  // the sysop; the 53-byte layout's number of the node it chats with; empty for no caller.
  std::string statusCode;
  std::string statusText;  // kStatusTextWidth columns
  std::string callerName;  // trailing blanks removed; empty when nobody is on
  std::string callerCity;
  std::string callerText;  // kCallerTextWidth columns, blanks when nobody is on
  bool up = false;         // the node is running
  // 15.x only; empty, false or 0 on the 53-byte layout.
  std::string operation;  // a door's name, the file being sent, ...
  std::string message;    // a broadcast message
  bool attention = false;
  bool mailWaiting = false;
  int pager = 0;  // the node that paged this one
  int pagerChannel = 0;
  std::int64_t lastUpdate = 0;  // seconds since midnight
};

// One layout of the node status file, told whole: how a file is known to be of it, how its
// records decode, and what the screens show of it beyond the node lines.
struct NodeRecordLayout {
  NodeFileLayout layout;
  std::string_view name;  // "53-byte" or "15.x", as the web view names it
  // The records tell what a node is at beyond its status letter (a door, a file, a
  // broadcast message): the monitor shows the selected node's on its status line.
  bool showsActivity;
  // What every byte of a node that is not running holds.
  char emptyByte;
  // Every node is held even by a table asked for only some: the file is small and read in
  // one block.
  bool heldWhole;
  // The shape of a file of fileSize bytes beginning with head, when it is of this layout.
  std::optional<NodeFileShape> (*recognise)(std::string_view head, std::int64_t fileSize);
  // One record, with its node's bits of the maps (a layout without maps ignores them).
  NodeStatus (*decode)(std::string_view record, bool upBit, bool attentionBit);
  // The two fields the alerts read on every line, without decoding the rest.
  std::string (*statusCode)(std::string_view record);
  std::string (*callerName)(std::string_view record);
};

// The descriptor of each layout; DetectNodeFileShape asks them in turn.
const NodeRecordLayout& LayoutDescriptor(NodeFileLayout layout);

// The fields of one 53-byte record, each without its trailing blanks (other bytes, NUL too,
// stay), and the texts they make.
std::string StatusCode(std::string_view record);
std::string NodeActiveField(std::string_view record);
std::string CallerName(std::string_view record);
std::string CallerCity(std::string_view record);
std::string StatusText(std::string_view record);
std::string CallerText(std::string_view record);

// What the status letter of a 15.x record means, 26 columns; NUL is a node not running.
std::string Pcboard15StatusText(char status);

// Decoding one record of each layout (the table calls these; tests and tools may too).
NodeStatus DecodeRecord53(std::string_view record);
NodeStatus DecodePcboard15Record(std::string_view record, bool upBit, bool attentionBit);

// How much of the file a table keeps.
enum class NodeHolding {
  kWhole,    // every node: the file's first bytes, as far as its nodes reach
  kAsAsked,  // 15.x: the header, the bit maps and the records of the nodes asked for by
             // hold(); a 53-byte file is small and read in one block, so it is held whole
};

// The file's bytes, sized once for a shape and refilled by reads: bytes the file does not
// have (it shrank, or a read came short) keep what they held.
class NodeTable {
 public:
  // count nodes of the 53-byte layout.
  explicit NodeTable(int count);
  explicit NodeTable(const NodeFileShape& shape, NodeHolding holding = NodeHolding::kWhole);

  const NodeFileShape& shape() const { return shape_; }
  int count() const { return shape_.nodes; }
  // Node n, for n from 1 to count; a node out of range, or not held, is a node that is not
  // running.
  NodeStatus node(int n) const;
  // The two fields the alerts read on every line, without decoding the rest.
  std::string statusCode(int n) const;
  std::string callerName(int n) const;
  // Record n's bytes (the known fields and whatever follows them), empty out of range or
  // when not held.
  std::string_view record(int n) const;
  bool holds(int n) const { return !record(n).empty(); }

  // A run of the file's bytes the table keeps: where it starts in the file, and its bytes.
  struct Piece {
    std::int64_t fileOffset = 0;
    char* bytes = nullptr;
    std::size_t size = 0;
  };
  // Every run the table keeps, in the file's order.
  std::vector<Piece> pieces();
  // Bytes kept, all pieces together.
  std::size_t byteSize() const { return bytes_.size(); }
  // Copies the file's bytes from its first into every piece, as far as they reach; returns
  // how many were copied.
  std::size_t fill(std::string_view fileBytes);

  // An as-asked table keeps from now on the records of nodes first to last and of the nodes
  // in also (out of range ones are left out), and what it kept of them before; returns the
  // pieces of records it did not keep before, not running until they are read. A whole
  // table holds every node already and returns none.
  std::vector<Piece> hold(int first, int last, std::span<const int> also = {});

  // The file was replaced by one of this shape: the node count stays; each node keeps what
  // it held where both shapes have the same layout, and is not running where they differ.
  void reshape(const NodeFileShape& shape);

 private:
  // Records first to last, kept from offset on in bytes_.
  struct Span {
    int first;
    int last;
    std::size_t offset;
  };
  // Where record n is kept; nullptr when it is not.
  const char* recordAt(int n) const;
  char* recordAt(int n) { return const_cast<char*>(std::as_const(*this).recordAt(n)); }
  bool bit(std::size_t mapOffset, int n) const;
  void setBit(std::size_t mapOffset, int n, bool value);
  // Keeps the spans of the nodes asked (sorted, merged), moving what was kept before.
  std::vector<Piece> keep(std::vector<Span> spans);

  NodeFileShape shape_;
  NodeHolding holding_ = NodeHolding::kWhole;
  bool whole_ = true;
  std::vector<char> bytes_;
  std::vector<Span> spans_;  // as-asked tables: the records kept after the maps
  std::vector<Span> asked_;  // what hold() asked for last, kept again by reshape()
};

}  // namespace bellwort
