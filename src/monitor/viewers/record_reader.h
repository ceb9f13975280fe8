// Reads a viewer's fixed-record file newest record first, one large block at a time, so a
// page or a search over a big log costs one read per few thousand records instead of one per
// record. The record count is taken when the file is opened. The file may shrink, grow or be
// deleted while it is shown: bytes that are not in the file at the time of a read come back as
// zero and never as the contents of an earlier read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/platform.h"
#include "toolkit/record_file.h"

namespace bellwort {

class RecordReader {
 public:
  // Opens for reading (a missing file reads as an empty one and is not made) or throws
  // RuntimeFailure.
  RecordReader(Platform& platform, std::string_view dosName, std::size_t recordSize);

  std::size_t recordSize() const { return file_.recordSize(); }
  // Records in the file when it was opened.
  std::int64_t count() const { return count_; }
  // Records in one block.
  std::int64_t recordsPerBlock() const { return recordsPerBlock_; }

  // A run of records read in one transfer; record first starts at bytes[0].
  struct Block {
    std::int64_t first = 1;
    std::int64_t last = 0;
    std::string_view bytes;   // (last - first + 1) * recordSize bytes
    std::size_t present = 0;  // bytes that were in the file; the rest are zero
  };

  // The block that holds record last and as many records before it as one transfer takes.
  const Block& blockEndingAt(std::int64_t last);

  // Record n (from 1), recordSize bytes with zeros past the end of the file; nothing when no
  // byte of it is in the file any more.
  std::optional<std::string_view> record(std::int64_t n);

  // Records first to last are read soon: they are brought into the page cache now.
  void fetchAhead(std::int64_t first, std::int64_t last) const {
    file_.fetchAhead(first, last - first + 1);
  }

  // Drops what was read, so the next record is read from the file as it is then.
  void forget() { cached_ = false; }

  static constexpr std::size_t kBlockBytes = std::size_t{256} * 1024;

 private:
  RecordFile file_;
  std::int64_t count_ = 0;
  std::int64_t recordsPerBlock_ = 1;
  std::string data_;
  Block block_;
  bool cached_ = false;
};

}  // namespace bellwort
