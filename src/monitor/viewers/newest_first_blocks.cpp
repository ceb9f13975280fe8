#include "monitor/viewers/newest_first_blocks.h"

#include <algorithm>
#include <utility>

namespace bellwort {

unsigned NewestFirstBlocks::DefaultReaders() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

NewestFirstBlocks::NewestFirstBlocks(Platform& platform, std::string_view dosName,
                                     std::size_t recordSize, Scan scan, unsigned readers)
    : scan_(std::move(scan)) {
  const std::size_t most = 2 * std::size_t{std::max(readers, 1u)};
  slots_.reserve(most);
  slots_.emplace_back(platform, dosName, recordSize);
  const std::int64_t perBlock = slots_.front().reader.recordsPerBlock();
  blocks_ = (count() + perBlock - 1) / perBlock;
  if (blocks_ <= 1 || readers == 0) return;
  while (slots_.size() < std::min<std::size_t>(most, static_cast<std::size_t>(blocks_))) {
    slots_.emplace_back(platform, dosName, recordSize);
  }
  const auto threads = std::min<std::int64_t>(readers, blocks_);
  for (std::int64_t t = 0; t < threads; ++t) threads_.emplace_back([this] { work(); });
}

NewestFirstBlocks::~NewestFirstBlocks() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::int64_t NewestFirstBlocks::lastOfBlock(std::int64_t k) const {
  return count() - k * slots_.front().reader.recordsPerBlock();
}

void NewestFirstBlocks::fill(std::int64_t k) {
  Slot& slot = slots_[static_cast<std::size_t>(k) % slots_.size()];
  try {
    slot.scanned.block = &slot.reader.blockEndingAt(lastOfBlock(k));
    slot.scanned.matches = scan_(*slot.scanned.block);
  } catch (...) {
    slot.failure = std::current_exception();
  }
}

const NewestFirstBlocks::Scanned* NewestFirstBlocks::next() {
  const std::int64_t k = index_;
  if (k > blocks_) return nullptr;
  ++index_;
  if (threads_.empty()) {
    if (k == blocks_) return nullptr;
    fill(k);
    Slot& slot = slots_.front();
    if (slot.failure) std::rethrow_exception(std::exchange(slot.failure, nullptr));
    return &slot.scanned;
  }
  std::unique_lock lock(mutex_);
  if (k > 0) {  // the block returned last time is done with
    slots_[static_cast<std::size_t>(k - 1) % slots_.size()].ready = false;
    released_ = k;
    changed_.notify_all();
  }
  if (k == blocks_) return nullptr;
  Slot& slot = slots_[static_cast<std::size_t>(k) % slots_.size()];
  changed_.wait(lock, [&] { return slot.ready; });
  if (slot.failure) std::rethrow_exception(slot.failure);
  return &slot.scanned;
}

void NewestFirstBlocks::work() {
  const auto held = static_cast<std::int64_t>(slots_.size());
  for (;;) {
    std::int64_t k = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(
          lock, [&] { return stopping_ || claimed_ == blocks_ || claimed_ - released_ < held; });
      if (stopping_ || claimed_ == blocks_) return;
      k = claimed_++;
    }
    fill(k);
    {
      const std::lock_guard lock(mutex_);
      slots_[static_cast<std::size_t>(k) % slots_.size()].ready = true;
    }
    changed_.notify_all();
  }
}

}  // namespace bellwort
