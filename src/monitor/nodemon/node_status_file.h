// USERNET.DAT, PCBoard's node status file, as the node monitor holds it: kept open for
// reading while the node monitor runs so every node keeps its own write access, read into
// the node table (whole, or the parts the table holds), and followed when the file is
// replaced under its name or rewritten in another layout. What the bytes mean is
// node_status_records.h's matter.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "monitor/nodemon/node_status_records.h"
#include "platform/services/platform.h"

namespace bellwort {

// The open node status file. Closing happens when the object goes away.
class NodeStatusFile {
 public:
  NodeStatusFile(Platform& platform, std::string dosName);
  ~NodeStatusFile();
  NodeStatusFile(const NodeStatusFile&) = delete;
  NodeStatusFile& operator=(const NodeStatusFile&) = delete;

  // Opens for reading, deny none; 0 or 256 + the DOS error code.
  int open();
  // The current length; 0 or 256 + the DOS error code in error. While no file stands at the
  // name (moved away, deleted) the length is 0, as for an empty file.
  std::int64_t size(int& error);
  // The layout of the file now, from its first bytes and the given size.
  NodeFileShape shape(std::int64_t fileSize);
  // Reads what the table holds of the file (from its start, never more than the table
  // holds); bytes the file no longer has stay as they were. The layout is told again first,
  // and the table given it, when the file was replaced since the last read, or its size or
  // its first six bytes are not what they were then (a file rewritten in place in another
  // layout). Returns the bytes the table asked for.
  std::int64_t read(NodeTable& table, std::int64_t fileSize);
  // Reads the given pieces of the table (those hold() has just added) from the file.
  void read(std::span<const NodeTable::Piece> pieces);
  // Whether the file can still be reached by its name: opened as a record file and closed at
  // once. A file missing from a folder that is there is reached, as an empty file; the probe
  // never makes one. Reads nothing.
  bool reachable();

 private:
  // The file's first bytes, as many as a header takes and the file has.
  std::string head(std::int64_t fileSize);
  // Reads count bytes at offset into bytes; false when the file gave fewer.
  bool readAt(std::int64_t offset, char* bytes, std::size_t count);

  // When the name now stands for another file than the one held (replaced or deleted and
  // made again), the handle moves over to the file at the name. False when no file stands
  // at the name in a folder that is there.
  bool followReplacement();

  Platform& platform_;
  std::string dosName_;
  int handle_ = -1;
  bool replaced_ = false;  // since the last read
  // What the layout was last told from.
  std::int64_t toldSize_ = -1;
  std::string toldHead_;
};

}  // namespace bellwort
