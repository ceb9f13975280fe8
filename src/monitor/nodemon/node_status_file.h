// USERNET.DAT, PCBoard's node status file: one 53-byte record per node, kept open for reading
// while the node monitor runs so every node keeps its own write access; the node table the
// records are read into; and the texts a record decodes to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace bellwort {

inline constexpr int kNodeRecordSize = 53;
// The node count is a 16-bit number; a larger file shows its first 32767 nodes.
inline constexpr int kMostNodes = 32767;
inline constexpr std::size_t kStatusTextWidth = 26;
inline constexpr std::size_t kCallerTextWidth = 47;

// The fields of one record, each without its trailing blanks (other bytes, NUL too, stay).
std::string StatusCode(std::string_view record);
std::string NodeActiveField(std::string_view record);
std::string CallerName(std::string_view record);
std::string CallerCity(std::string_view record);

// What the node is doing, 26 columns.
std::string StatusText(std::string_view record);
// Who is on the node and from where, 47 columns; blanks when nobody is.
std::string CallerText(std::string_view record);

// Nodes in a file of the given size: whole records only.
int NodeCountFor(std::int64_t fileSize);

// The records of nodes 1 to count, sized once and refilled by whole-file reads.
class NodeTable {
 public:
  explicit NodeTable(int count);
  int count() const { return count_; }
  // Record n, for n from 1 to count.
  std::string_view record(int n) const;
  char* data() { return bytes_.data(); }
  std::size_t byteSize() const { return bytes_.size(); }

 private:
  int count_;
  std::vector<char> bytes_;
};

// The open node status file. Closing happens when the object goes away.
class NodeStatusFile {
 public:
  NodeStatusFile(Platform& platform, std::string dosName);
  ~NodeStatusFile();
  NodeStatusFile(const NodeStatusFile&) = delete;
  NodeStatusFile& operator=(const NodeStatusFile&) = delete;

  // Opens for reading, deny none; 0 or 256 + the DOS error code.
  int open();
  // The current length; 0 or 256 + the DOS error code in error.
  std::int64_t size(int& error);
  // Reads the file from its start into the table, never more than the table holds; bytes the
  // file no longer has stay as they were. Returns the bytes read.
  int read(NodeTable& table, std::int64_t fileSize);
  // Whether the file can still be reached by its name: opened as a record file and closed at
  // once (which creates it empty when it is missing). Reads nothing.
  bool reachable();

 private:
  // When the name now stands for another file than the one held (replaced or deleted and
  // made again), the handle moves over to the file at the name.
  void followReplacement();

  Platform& platform_;
  std::string dosName_;
  int handle_ = -1;
};

}  // namespace bellwort
