// The blocks of a viewer's file newest first, for a search through the whole file. Copying a
// block out of the page cache takes most of a search's time, far more than scanning it, so a
// second thread reads every other block, a few ahead, on descriptors of its own while this
// thread reads and scans the rest: two copies run at once and the blocks still come in order.
// A file of one block starts no thread.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "monitor/viewers/record_reader.h"
#include "platform/platform.h"

namespace bellwort {

class NewestFirstBlocks {
 public:
  // Opens the file as RecordReader does, throwing RuntimeFailure.
  NewestFirstBlocks(Platform& platform, std::string_view dosName, std::size_t recordSize);
  ~NewestFirstBlocks();
  NewestFirstBlocks(const NewestFirstBlocks&) = delete;
  NewestFirstBlocks& operator=(const NewestFirstBlocks&) = delete;

  // Records in the file when it was opened.
  std::int64_t count() const { return own_.count(); }

  // The next block, newest first, valid until the next call; nullptr after record 1. A read
  // failure of either thread throws RuntimeFailure here, in the order of the blocks.
  const RecordReader::Block* next();

 private:
  static constexpr std::size_t kAhead = 2;  // blocks the second thread may hold at once

  // The last record of block k (0 the newest); below 1 past the oldest block.
  std::int64_t lastOfBlock(std::int64_t k) const;
  void work();

  RecordReader own_;
  std::array<std::optional<RecordReader>, kAhead> ahead_;
  std::int64_t index_ = 0;  // the block next() returns next

  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t read_ = 0;      // odd blocks the second thread has read
  std::int64_t released_ = 0;  // odd blocks this thread is done with
  std::int64_t failedAt_ = -1;
  std::exception_ptr failure_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace bellwort
