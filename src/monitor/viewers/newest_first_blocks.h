// A search through the whole of a viewer's file: its blocks newest first, each with the
// records a scan picks out of it. Copying a block out of the page cache takes most of a
// search's time, far more than scanning it, and one core copies far slower than the memory
// can deliver; so a few threads each read blocks into a buffer of their own and scan each at
// once, while it is still in that core's cache. They keep only copies of the records picked,
// so they never wait for the thread that shows them, even on a busy machine where that thread
// waits long for a processor: they stop only some way ahead of it, or once the records they
// hold come to a megabyte. The blocks still come in order. The kernel reads ahead only for a
// reader going forwards, so the threads bring the file into the page cache a region of a few
// megabytes at a time, each region front to back, some megabytes further back than the blocks
// being read: a file not in the page cache streams from the disk as fast as a reader going
// forwards would take it.
// A file of one block starts no thread: it is read and scanned on the calling thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "monitor/viewers/record_reader.h"
#include "platform/services/platform.h"

namespace bellwort {

class NewestFirstBlocks {
 public:
  // The records of a block that the search picks, as indexes into the block in ascending
  // order. It is called on the reading threads, for different blocks at the same time.
  using Scan = std::function<std::vector<std::size_t>(const RecordReader::Block&)>;

  // Reading threads for a big file: as many as the processors the program may run on (its
  // affinity and its control group's CPU quota), up to four, which the memory of a common
  // machine keeps busy.
  static unsigned DefaultReaders();

  // How far the threads may go before they wait for the one that shows the blocks.
  struct Bounds {
    std::int64_t blocksAhead;  // blocks past the one shown
    std::size_t bytesHeld;     // bytes of picked records not yet shown
  };
  static constexpr Bounds kBounds{256, std::size_t{1024} * 1024};
  // How far ahead of each reading thread the file is brought into the page cache, and in
  // regions of how much.
  static constexpr std::size_t kFetchAheadBytes = std::size_t{8} * 1024 * 1024;
  static constexpr std::size_t kFetchRegionBytes = std::size_t{8} * 1024 * 1024;

  // Opens the file as RecordReader does, throwing RuntimeFailure.
  NewestFirstBlocks(Platform& platform, std::string_view dosName, std::size_t recordSize, Scan scan,
                    unsigned readers = DefaultReaders(), Bounds bounds = kBounds);
  ~NewestFirstBlocks();
  NewestFirstBlocks(const NewestFirstBlocks&) = delete;
  NewestFirstBlocks& operator=(const NewestFirstBlocks&) = delete;

  // Threads reading the file: none for a file of one block.
  std::size_t readers() const { return threads_.size(); }

  // What the scan picked from records first to last.
  struct Picked {
    std::int64_t first = 1;
    std::int64_t last = 0;
    std::string records;  // the records picked, recordSize bytes each, oldest first
  };

  // The next block, newest first, valid until the next call; nullptr after record 1. A read
  // or scan that failed throws here, in the order of the blocks.
  const Picked* next();

 private:
  struct Slot {
    Picked picked;
    std::exception_ptr failure;
    bool ready = false;
  };

  // The last record of block k (0 the newest).
  std::int64_t lastOfBlock(std::int64_t k) const;
  // Reads block k with reader and scans it into its slot; a failure is kept in the slot.
  void fill(RecordReader& reader, std::int64_t k);
  void work(RecordReader& reader);

  Scan scan_;
  Bounds bounds_;
  std::deque<RecordReader> readers_;  // the calling thread's first, then one per thread
  std::int64_t count_ = 0;            // records in the file when it was opened
  std::int64_t perBlock_ = 1;
  std::int64_t blocks_ = 0;
  std::vector<Slot> slots_;  // block k is picked into slot k % slots_.size()
  std::int64_t index_ = 0;   // the block next() returns next

  std::mutex mutex_;
  std::condition_variable ready_;  // the block shown next is picked
  std::condition_variable room_;   // a thread may take on another block
  std::int64_t claimed_ = 0;       // blocks a reading thread has taken on
  std::int64_t fetchAhead_ = 0;    // blocks brought into the page cache past the one taken on
  std::int64_t regionBlocks_ = 1;  // blocks brought in at once
  std::int64_t fetched_ = -1;      // the last block brought in, or asked to be
  std::int64_t released_ = 0;      // blocks the showing thread is done with
  std::size_t held_ = 0;           // bytes of the picked records not yet released
  std::int64_t waitingFor_ = -1;   // the block the showing thread waits for
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace bellwort
