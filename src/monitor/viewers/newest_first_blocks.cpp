#include "monitor/viewers/newest_first_blocks.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/processes/usable_processors.h"

namespace bellwort {

unsigned NewestFirstBlocks::DefaultReaders() {
  return std::clamp(UsableProcessors(), 1u, 4u);
}

NewestFirstBlocks::NewestFirstBlocks(Platform& platform, std::string_view dosName,
                                     std::size_t recordSize, Scan scan, unsigned readers,
                                     Bounds bounds)
    : scan_(std::move(scan)), bounds_(bounds) {
  const RecordReader& first = readers_.emplace_back(platform, dosName, recordSize);
  count_ = first.count();
  perBlock_ = first.recordsPerBlock();
  blocks_ = (count_ + perBlock_ - 1) / perBlock_;
  if (blocks_ <= 1 || readers == 0) {
    slots_.resize(1);
    return;
  }
  slots_.resize(
      static_cast<std::size_t>(std::clamp<std::int64_t>(bounds_.blocksAhead, 1, blocks_)));
  const auto threads = std::min<std::int64_t>(readers, blocks_);
  const auto blockBytes = static_cast<std::int64_t>(perBlock_ * first.recordSize());
  fetchAhead_ =
      threads * std::max<std::int64_t>(1, static_cast<std::int64_t>(kFetchAheadBytes) / blockBytes);
  regionBlocks_ =
      std::max<std::int64_t>(1, static_cast<std::int64_t>(kFetchRegionBytes) / blockBytes);
  while (static_cast<std::int64_t>(readers_.size()) < threads) {
    readers_.emplace_back(platform, dosName, recordSize);
  }
  for (RecordReader& reader : readers_) {
    try {
      threads_.emplace_back([this, &reader] { work(reader); });
    } catch (const std::system_error&) {
      break;  // a machine out of threads searches with those it gave, or with none
    }
  }
}

NewestFirstBlocks::~NewestFirstBlocks() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the mutex, so a thread about to sleep on room_ cannot miss it.
    stopping_ = true;
  }
  room_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::int64_t NewestFirstBlocks::lastOfBlock(std::int64_t k) const {
  return count_ - k * perBlock_;
}

void NewestFirstBlocks::fill(RecordReader& reader, std::int64_t k) {
  Slot& slot = slots_[static_cast<std::size_t>(k) % slots_.size()];
  try {
    const RecordReader::Block& block = reader.blockEndingAt(lastOfBlock(k));
    slot.picked.first = block.first;
    slot.picked.last = block.last;
    slot.picked.records.clear();
    for (const std::size_t index : scan_(block)) {
      slot.picked.records.append(
          block.bytes.substr(index * reader.recordSize(), reader.recordSize()));
    }
  } catch (...) {
    // An exception leaving a thread's function would end the program, so it waits here for next()
    // to throw it.
    slot.failure = std::current_exception();
  }
}

const NewestFirstBlocks::Picked* NewestFirstBlocks::next() {
  const std::int64_t k = index_;
  // index_ goes one past blocks_, because the call that finds the end still has to release the
  // last block.
  if (k > blocks_) return nullptr;
  ++index_;
  if (threads_.empty()) {
    if (k == blocks_) return nullptr;
    fill(readers_.front(), k);
    Slot& slot = slots_[static_cast<std::size_t>(k) % slots_.size()];
    if (slot.failure) std::rethrow_exception(std::exchange(slot.failure, nullptr));
    return &slot.picked;
  }
  std::unique_lock lock(mutex_);
  if (k > 0) {  // the block returned last time is done with
    Slot& done = slots_[static_cast<std::size_t>(k - 1) % slots_.size()];
    held_ -= done.picked.records.size();
    // What a block of many picks took is given back, so idle slots hold next to nothing.
    if (done.picked.records.capacity() > 4096) std::string().swap(done.picked.records);
    done.ready = false;
    released_ = k;
    room_.notify_all();
  }
  if (k == blocks_) return nullptr;
  Slot& slot = slots_[static_cast<std::size_t>(k) % slots_.size()];
  waitingFor_ = k;
  ready_.wait(lock, [&] { return slot.ready; });
  waitingFor_ = -1;
  if (slot.failure) std::rethrow_exception(slot.failure);
  return &slot.picked;
}

void NewestFirstBlocks::work(RecordReader& reader) {
  const auto ring = static_cast<std::int64_t>(slots_.size());
  for (;;) {
    std::int64_t k = 0;
    std::int64_t fetchFrom = 0;
    std::int64_t fetchTo = -1;
    {
      std::unique_lock lock(mutex_);
      room_.wait(lock, [&] {
        return stopping_ || claimed_ == blocks_ ||
               (claimed_ - released_ < ring && held_ < bounds_.bytesHeld);
      });
      if (stopping_ || claimed_ == blocks_) return;
      k = claimed_++;
      if (k + fetchAhead_ > fetched_ && fetched_ < blocks_ - 1) {
        fetchFrom = std::max(fetched_ + 1, k);
        fetchTo = std::min(blocks_ - 1, fetchFrom + regionBlocks_ - 1);
        fetched_ = fetchTo;
      }
    }
    // A region of several megabytes at once, front to back, while the other threads read the
    // blocks fetched before it.
    if (fetchTo >= fetchFrom) {
      const std::int64_t first = std::max<std::int64_t>(1, lastOfBlock(fetchTo) - perBlock_ + 1);
      reader.fetchAhead(first, lastOfBlock(fetchFrom));
    }
    fill(reader, k);
    bool wanted = false;
    {
      const std::lock_guard lock(mutex_);
      Slot& slot = slots_[static_cast<std::size_t>(k) % slots_.size()];
      slot.ready = true;
      held_ += slot.picked.records.size();
      wanted = k == waitingFor_;
    }
    if (wanted) ready_.notify_one();
  }
}

}  // namespace bellwort
