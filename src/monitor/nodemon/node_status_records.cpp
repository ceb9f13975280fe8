// Telling the node status file's layout from its first bytes and size, and the table of its
// bytes that each node is decoded from.
#include "monitor/nodemon/node_status_records.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace bellwort {

namespace {

// Node numbers count from 1: with 53-byte records starting at offset 0, node 3 begins at byte 106.
// n must be at least 1, because n - 1 is turned into an unsigned number.
std::size_t RecordOffset(const NodeFileShape& shape, int n) {
  return shape.recordsOffset + static_cast<std::size_t>(n - 1) * shape.recordSize;
}

}  // namespace

int NodeCountFor(std::int64_t fileSize) {
  if (fileSize <= 0) return 0;
  // The cap is applied in 64 bits before narrowing, so a huge file cannot overflow the int. A file
  // of 120 bytes gives 2 nodes; the 14 bytes left over are no whole record.
  return static_cast<int>(std::min<std::int64_t>(fileSize / kNodeRecordSize, kMostNodes));
}

NodeFileShape DetectNodeFileShape(std::string_view head, std::int64_t fileSize) {
  // The 15.x header is asked first: the 53-byte records take any file.
  for (const NodeFileLayout layout : {NodeFileLayout::kPcboard15, NodeFileLayout::kRecords53}) {
    if (auto shape = LayoutDescriptor(layout).recognise(head, fileSize)) return *shape;
  }
  return NodeFileShape{};
}

const NodeRecordLayout& NodeFileShape::descriptor() const {
  return LayoutDescriptor(layout);
}

NodeTable::NodeTable(int count) : NodeTable(NodeFileShape{}) {
  // The delegated constructor made a table of no nodes, so the bytes are sized again once the
  // clamped count is known.
  shape_.nodes = std::clamp(count, 0, kMostNodes);
  bytes_.assign(shape_.byteSize(), shape_.descriptor().emptyByte);
}

NodeTable::NodeTable(const NodeFileShape& shape, NodeHolding holding)
    : shape_(shape),
      holding_(holding),
      whole_(holding == NodeHolding::kWhole || shape.descriptor().heldWhole) {
  // An as-asked table starts with the header and the maps alone.
  bytes_.assign(whole_ ? shape.byteSize() : std::min(shape.recordsOffset, shape.byteSize()),
                shape.descriptor().emptyByte);
}

// The range and holding checks for record bytes sit here, and the other methods rely on the
// nullptr. An as-asked table packs its spans without the file's gaps, so a record is found from
// its span's own offset: with nodes 5 to 9 held, node 7 is two records past that offset.
const char* NodeTable::recordAt(int n) const {
  if (n < 1 || n > count()) return nullptr;
  if (whole_) return bytes_.data() + RecordOffset(shape_, n);
  for (const Span& span : spans_) {
    if (span.first <= n && n <= span.last) {
      return bytes_.data() + span.offset +
             static_cast<std::size_t>(n - span.first) * shape_.recordSize;
    }
  }
  return nullptr;
}

std::string_view NodeTable::record(int n) const {
  const char* at = recordAt(n);
  if (at == nullptr) return {};
  return std::string_view(at, shape_.recordSize);
}

// The maps may cover fewer nodes than the table has, and none without maps, so a node beyond
// mappedNodes reads as false. Node 10 has index 9, which is bit 1 of the map's second byte.
bool NodeTable::bit(std::size_t mapOffset, int n) const {
  if (n < 1 || n > shape_.mappedNodes) return false;
  const auto index = static_cast<std::size_t>(n - 1);
  return (static_cast<unsigned char>(bytes_[mapOffset + index / 8]) >> (index % 8) & 1U) != 0;
}

void NodeTable::setBit(std::size_t mapOffset, int n, bool value) {
  if (n < 1 || n > shape_.mappedNodes) return;
  const auto index = static_cast<std::size_t>(n - 1);
  auto byte = static_cast<unsigned char>(bytes_[mapOffset + index / 8]);
  const auto mask = static_cast<unsigned char>(1U << (index % 8));
  byte = static_cast<unsigned char>(value ? byte | mask : byte & ~mask);
  bytes_[mapOffset + index / 8] = static_cast<char>(byte);
}

NodeStatus NodeTable::node(int n) const {
  // A node that is not held passes an empty record here, but its bits still come from the maps,
  // which an as-asked table keeps whatever nodes were asked for.
  return shape_.descriptor().decode(record(n), bit(shape_.upOffset, n),
                                    bit(shape_.attentionOffset, n));
}

std::string NodeTable::statusCode(int n) const {
  return shape_.descriptor().statusCode(record(n));
}

std::string NodeTable::callerName(int n) const {
  return shape_.descriptor().callerName(record(n));
}

// The pieces point into bytes_, so they are good only until hold() or reshape() puts another
// buffer in its place.
std::vector<NodeTable::Piece> NodeTable::pieces() {
  if (whole_) return {{0, bytes_.data(), bytes_.size()}};
  std::vector<Piece> out;
  const std::size_t maps = std::min(shape_.recordsOffset, bytes_.size());
  // The header and maps go first, so each read refreshes them along with the held records.
  if (maps > 0) out.push_back({0, bytes_.data(), maps});
  for (const Span& span : spans_) {
    out.push_back({static_cast<std::int64_t>(RecordOffset(shape_, span.first)),
                   bytes_.data() + span.offset,
                   static_cast<std::size_t>(span.last - span.first + 1) * shape_.recordSize});
  }
  return out;
}

std::size_t NodeTable::fill(std::string_view fileBytes) {
  std::size_t copied = 0;
  for (const Piece& piece : pieces()) {
    const auto offset = static_cast<std::size_t>(piece.fileOffset);
    // Leaving out a piece that starts past the given bytes also keeps the subtraction below from
    // wrapping round.
    if (offset >= fileBytes.size()) continue;
    const std::size_t count = std::min(piece.size, fileBytes.size() - offset);
    if (count == 0) continue;  // a table of no node keeps no bytes to copy into
    std::memcpy(piece.bytes, fileBytes.data() + offset, count);
    copied += count;
  }
  return copied;
}

// Turns the request into sorted spans that neither overlap nor touch, which recordAt() and the
// file order of pieces() build on. Duplicates and any order in also are fine: hold(5, 8, {20, 9,
// 9}) ends as spans 5 to 9 and 20.
std::vector<NodeTable::Piece> NodeTable::hold(int first, int last, std::span<const int> also) {
  std::vector<Span> spans;
  const auto add = [&](int from, int to) {
    from = std::max(from, 1);
    to = std::min(to, count());
    if (from <= to) spans.push_back({from, to, 0});
  };
  add(first, last);
  for (const int n : also) add(n, n);
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.first < b.first; });
  std::vector<Span> merged;
  for (const Span& span : spans) {
    // The + 1 joins neighbours as well as overlaps, so 5 to 8 and 9 become one span and are read
    // in one piece.
    if (!merged.empty() && span.first <= merged.back().last + 1) {
      merged.back().last = std::max(merged.back().last, span.last);
    } else {
      merged.push_back(span);
    }
  }
  // Kept in mind also by a whole table, for a layout it may be given that is held as asked.
  asked_ = merged;
  if (whole_) return {};
  return keep(std::move(merged));
}

// Lays out a new buffer as the maps followed by the spans back to back, and fills it from the old
// one. Records the table did not hold get the empty byte and are returned as pieces to read.
std::vector<NodeTable::Piece> NodeTable::keep(std::vector<Span> spans) {
  const std::size_t maps = std::min(shape_.recordsOffset, bytes_.size());
  std::size_t size = maps;
  for (Span& span : spans) {
    span.offset = size;
    size += static_cast<std::size_t>(span.last - span.first + 1) * shape_.recordSize;
  }
  std::vector<char> bytes(size, shape_.descriptor().emptyByte);
  std::copy_n(bytes_.begin(), maps, bytes.begin());
  std::vector<Piece> fresh;
  for (const Span& span : spans) {
    for (int n = span.first; n <= span.last; ++n) {
      char* to =
          bytes.data() + span.offset + static_cast<std::size_t>(n - span.first) * shape_.recordSize;
      // recordAt() still looks in the old spans_ and bytes_ here, which is why both are replaced
      // only after the loop.
      if (const char* from = recordAt(n)) {
        // A new record extends the last piece only if it follows it both in memory and in the
        // file. With spans 5 to 9 and 20, node 20 lies right behind node 9 in memory but not in
        // the file, so it starts its own piece.
        std::memcpy(to, from, shape_.recordSize);
      } else if (!fresh.empty() && fresh.back().bytes + fresh.back().size == to &&
                 fresh.back().fileOffset + static_cast<std::int64_t>(fresh.back().size) ==
                     static_cast<std::int64_t>(RecordOffset(shape_, n))) {
        fresh.back().size += shape_.recordSize;
      } else {
        fresh.push_back(
            {static_cast<std::int64_t>(RecordOffset(shape_, n)), to, shape_.recordSize});
      }
    }
  }
  // Moving the vector hands over its buffer, so the pointers already stored in fresh stay valid.
  bytes_ = std::move(bytes);
  spans_ = std::move(spans);
  return fresh;
}

void NodeTable::reshape(const NodeFileShape& shape) {
  NodeFileShape kept = shape;
  kept.nodes = count();
  // With an equal shape the table is left untouched, so its pieces and contents stay until the
  // next read overwrites them.
  if (kept == shape_) return;
  NodeTable next(kept, holding_);
  if (!next.whole_) {
    next.asked_ = asked_;
    next.keep(asked_);
  }
  // Old bytes are carried over only within one layout, since another layout's decoder would
  // misread them.
  if (kept.layout == shape_.layout) {
    for (int n = 1; n <= count(); ++n) {
      const std::string_view from = record(n);
      char* to = next.recordAt(n);
      if (!from.empty() && to != nullptr) {
        // Record sizes may differ within a layout: a shorter new record cuts the old one off, and
        // a longer one keeps empty bytes at its end.
        std::memcpy(to, from.data(), std::min(from.size(), kept.recordSize));
      }
      // The bits are copied one by one because the new maps may start elsewhere or cover fewer
      // nodes; setBit() ignores a node past their end.
      next.setBit(kept.upOffset, n, bit(shape_.upOffset, n));
      next.setBit(kept.attentionOffset, n, bit(shape_.attentionOffset, n));
    }
  }
  *this = std::move(next);
}

}  // namespace bellwort
