#include "monitor/viewers/record_reader.h"

#include <algorithm>

namespace bellwort {

RecordReader::RecordReader(Platform& platform, std::string_view dosName, std::size_t recordSize)
    : file_(platform, dosName, recordSize) {
  count_ = file_.recordCount();
  recordsPerBlock_ = std::max<std::int64_t>(1, static_cast<std::int64_t>(kBlockBytes / recordSize));
}

const RecordReader::Block& RecordReader::blockEndingAt(std::int64_t last) {
  if (cached_ && block_.first <= last && last <= block_.last) return block_;
  const std::int64_t first = std::max<std::int64_t>(1, last - recordsPerBlock_ + 1);
  const auto size = static_cast<std::int64_t>(recordSize());
  // Only bytes the file held both before and after the read are taken as read: a file cut
  // short meanwhile must not pass off zeros, or bytes of a later write, as its records.
  const std::int64_t lengthBefore = file_.length();
  file_.readBlockInto(data_, first, last - first + 1);
  const std::int64_t lengthAfter = file_.length();
  const std::int64_t start = (first - 1) * size;
  const std::int64_t inFile = std::min(lengthBefore, lengthAfter) - start;
  const auto present = static_cast<std::size_t>(
      std::clamp<std::int64_t>(inFile, 0, static_cast<std::int64_t>(data_.size())));
  std::fill(data_.begin() + static_cast<std::ptrdiff_t>(present), data_.end(), '\0');
  block_ = Block{first, last, data_, present};
  cached_ = true;
  return block_;
}

std::optional<std::string_view> RecordReader::record(std::int64_t n) {
  if (n < 1) return std::nullopt;
  const Block& block = blockEndingAt(n);
  const std::size_t offset = static_cast<std::size_t>(n - block.first) * recordSize();
  if (offset >= block.present) return std::nullopt;
  return block.bytes.substr(offset, recordSize());
}

}  // namespace bellwort
