// The blocks of a viewer's file newest first, each with the records a search picks out of it,
// for a search through the whole file. Copying a block out of the page cache takes most of a
// search's time, far more than scanning it, and one core copies far slower than the memory
// can deliver; so a few threads each read a block on a descriptor of their own and scan it at
// once, while it is still in that core's cache, a few blocks ahead of the thread that shows
// them. The blocks still come in order, and at most two per reading thread are held at once.
// A file of one block starts no thread: it is read and scanned on the calling thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "monitor/viewers/record_reader.h"
#include "platform/platform.h"

namespace bellwort {

class NewestFirstBlocks {
 public:
  // The records of a block that the search shows, as indexes into the block in ascending
  // order. It is called on the reading threads, for different blocks at the same time.
  using Scan = std::function<std::vector<std::size_t>(const RecordReader::Block&)>;

  // Reading threads for a big file: as many as the processor has cores, up to four, which
  // the memory of a common machine keeps busy.
  static unsigned DefaultReaders();

  // Opens the file as RecordReader does, throwing RuntimeFailure.
  NewestFirstBlocks(Platform& platform, std::string_view dosName, std::size_t recordSize, Scan scan,
                    unsigned readers = DefaultReaders());
  ~NewestFirstBlocks();
  NewestFirstBlocks(const NewestFirstBlocks&) = delete;
  NewestFirstBlocks& operator=(const NewestFirstBlocks&) = delete;

  // Records in the file when it was opened.
  std::int64_t count() const { return slots_.front().reader.count(); }
  // Threads reading the file: none for a file of one block.
  std::size_t readers() const { return threads_.size(); }

  struct Scanned {
    const RecordReader::Block* block = nullptr;
    std::vector<std::size_t> matches;  // what Scan gave for the block
  };

  // The next block, newest first, valid until the next call; nullptr after record 1. A read
  // or scan that failed throws here, in the order of the blocks.
  const Scanned* next();

 private:
  struct Slot {
    Slot(Platform& platform, std::string_view dosName, std::size_t recordSize)
        : reader(platform, dosName, recordSize) {}
    RecordReader reader;
    Scanned scanned;
    std::exception_ptr failure;
    bool ready = false;
  };

  // The last record of block k (0 the newest).
  std::int64_t lastOfBlock(std::int64_t k) const;
  // Reads and scans block k into its slot; a failure is kept in the slot.
  void fill(std::int64_t k);
  void work();

  Scan scan_;
  std::vector<Slot> slots_;  // block k is read into slot k % slots_.size()
  std::int64_t blocks_ = 0;
  std::int64_t index_ = 0;  // the block next() returns next

  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t claimed_ = 0;   // blocks a reading thread has taken on
  std::int64_t released_ = 0;  // blocks the showing thread is done with
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace bellwort
