// Telling the node status file's layout from its first bytes and size, and the table of its
// bytes that each node is decoded from.
#include "monitor/nodemon/node_status_records.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace bellwort {

namespace {

constexpr int kFirstVersion15 = 150;
constexpr int kLastVersion15 = 159;

// Low byte first: 2Ch 01h is 44 + 256 = 300. The casts keep bytes from 80h up from counting as
// negative where char is signed. The caller makes sure that both bytes exist.
int Word(std::string_view bytes, std::size_t offset) {
  return static_cast<unsigned char>(bytes[offset]) +
         256 * static_cast<unsigned char>(bytes[offset + 1]);
}

NodeFileShape Records53(std::int64_t fileSize) {
  NodeFileShape shape;
  shape.nodes = NodeCountFor(fileSize);
  return shape;
}

// Nodes that are not running: blank records, or all bits and status bytes clear.
char EmptyByte(NodeFileLayout layout) {
  return layout == NodeFileLayout::kRecords53 ? ' ' : '\0';
}

}  // namespace

int NodeCountFor(std::int64_t fileSize) {
  if (fileSize <= 0) return 0;
  // 1000 bytes are 18 records, with 46 bytes left over. The limit is applied in 64 bits, before
  // the cast could cut off a huge size.
  return static_cast<int>(std::min<std::int64_t>(fileSize / kNodeRecordSize, kMostNodes));
}

// Falls back to 53-byte records at every doubt. A header claiming 10 nodes of 189 bytes needs 6 +
// 2 * 2 + 1890 = 1900 bytes; a file of 1899 is read as 35 records of 53 bytes instead.
NodeFileShape DetectNodeFileShape(std::string_view head, std::int64_t fileSize) {
  if (head.size() < kNodeFileHeaderSize) return Records53(fileSize);
  const int version = Word(head, 0);
  const int numOfNodes = Word(head, 2);
  const int sizeOfRec = Word(head, 4);
  if (version < kFirstVersion15 || version > kLastVersion15 || numOfNodes == 0 ||
      sizeOfRec < static_cast<int>(kPcboard15RecordSize)) {
    return Records53(fileSize);
  }
  // Rounded up to whole bytes: 8 nodes take one byte in each map, 9 take two.
  const std::size_t mapBytes = (static_cast<std::size_t>(numOfNodes) + 7) / 8;
  const std::size_t recordsOffset = kNodeFileHeaderSize + 2 * mapBytes;
  const std::size_t needed =
      recordsOffset + static_cast<std::size_t>(numOfNodes) * static_cast<std::size_t>(sizeOfRec);
  // A 53-byte file whose first record happens to read as a header is longer than it claims
  // only by chance; one whose claimed sizes do not fit is taken for what it is.
  if (fileSize < 0 || static_cast<std::uint64_t>(fileSize) < needed) return Records53(fileSize);
  NodeFileShape shape;
  shape.layout = NodeFileLayout::kPcboard15;
  shape.nodes = std::min(numOfNodes, kMostNodes);
  shape.recordSize = static_cast<std::size_t>(sizeOfRec);
  shape.attentionOffset = kNodeFileHeaderSize;
  shape.upOffset = kNodeFileHeaderSize + mapBytes;
  shape.recordsOffset = recordsOffset;
  // Keeps the header's full count, which may exceed the capped node count, because the maps in the
  // file are as long as that count makes them.
  shape.mappedNodes = numOfNodes;
  return shape;
}

NodeTable::NodeTable(int count) : NodeTable(Records53(0)) {
  // The delegated shape has no nodes, so the bytes are sized here, once the clamped count is set.
  shape_.nodes = std::clamp(count, 0, kMostNodes);
  bytes_.assign(shape_.byteSize(), EmptyByte(shape_.layout));
}

NodeTable::NodeTable(const NodeFileShape& shape)
    : shape_(shape), bytes_(shape.byteSize(), EmptyByte(shape.layout)) {}

std::string_view NodeTable::record(int n) const {
  // Must precede the offset below, where n - 1 would wrap round to a huge value for node 0. The
  // view points into the table and does not outlive a reshape.
  if (n < 1 || n > count()) return {};
  return std::string_view(
      bytes_.data() + shape_.recordsOffset + static_cast<std::size_t>(n - 1) * shape_.recordSize,
      shape_.recordSize);
}

char* NodeTable::recordBytes(int n) {
  return bytes_.data() + shape_.recordsOffset + static_cast<std::size_t>(n - 1) * shape_.recordSize;
}

bool NodeTable::bit(std::size_t mapOffset, int n) const {
  // The 53-byte layout has no mapped nodes, so its bits read as false and setBit leaves its
  // records untouched.
  if (n < 1 || n > shape_.mappedNodes) return false;
  const auto index = static_cast<std::size_t>(n - 1);
  // Node 10 has index 9: byte 1 of the map, bit 1.
  return (static_cast<unsigned char>(bytes_[mapOffset + index / 8]) >> (index % 8) & 1U) != 0;
}

void NodeTable::setBit(std::size_t mapOffset, int n, bool value) {
  if (n < 1 || n > shape_.mappedNodes) return;
  const auto index = static_cast<std::size_t>(n - 1);
  auto byte = static_cast<unsigned char>(bytes_[mapOffset + index / 8]);
  const auto mask = static_cast<unsigned char>(1U << (index % 8));
  // Changes this node's bit alone; the byte holds up to seven other nodes.
  byte = static_cast<unsigned char>(value ? byte | mask : byte & ~mask);
  bytes_[mapOffset + index / 8] = static_cast<char>(byte);
}

NodeStatus NodeTable::node(int n) const {
  if (shape_.layout == NodeFileLayout::kRecords53) return DecodeRecord53(record(n));
  return DecodePcboard15Record(record(n), bit(shape_.upOffset, n), bit(shape_.attentionOffset, n));
}

std::string NodeTable::statusCode(int n) const {
  // The 53-byte layout can pick out the single field; a 15.x record is decoded whole for it.
  if (shape_.layout == NodeFileLayout::kRecords53) return StatusCode(record(n));
  return node(n).statusCode;
}

std::string NodeTable::callerName(int n) const {
  if (shape_.layout == NodeFileLayout::kRecords53) return CallerName(record(n));
  return node(n).callerName;
}

std::size_t NodeTable::fill(std::string_view fileBytes) {
  const std::size_t count = std::min(fileBytes.size(), bytes_.size());
  // An empty table or view may have a null pointer, which memcpy must not be given even for no
  // bytes.
  if (count > 0) std::memcpy(bytes_.data(), fileBytes.data(), count);
  return count;
}

// Builds a second table and copies node by node, since records and maps may lie at other offsets
// in the new shape. Whatever is not copied keeps the bytes of a node that is not running.
void NodeTable::reshape(const NodeFileShape& shape) {
  NodeFileShape kept = shape;
  kept.nodes = count();
  if (kept == shape_) return;
  NodeTable next(kept);
  if (kept.layout == shape_.layout) {
    for (int n = 1; n <= count(); ++n) {
      const std::string_view from = record(n);
      // When the record sizes differ, only the shorter length is copied: a longer new record ends
      // in empty bytes, a shorter one loses the tail.
      std::memcpy(next.recordBytes(n), from.data(), std::min(from.size(), kept.recordSize));
      // A node beyond either file's maps reads as false or is not stored, so no map is overrun.
      next.setBit(kept.upOffset, n, bit(shape_.upOffset, n));
      next.setBit(kept.attentionOffset, n, bit(shape_.attentionOffset, n));
    }
  }
  *this = std::move(next);
}

}  // namespace bellwort
