#include "monitor/viewers/newest_first_blocks.h"

namespace bellwort {

NewestFirstBlocks::NewestFirstBlocks(Platform& platform, std::string_view dosName,
                                     std::size_t recordSize)
    : own_(platform, dosName, recordSize) {
  if (lastOfBlock(1) < 1) return;
  for (std::optional<RecordReader>& reader : ahead_) reader.emplace(platform, dosName, recordSize);
  worker_ = std::thread([this] { work(); });
}

NewestFirstBlocks::~NewestFirstBlocks() {
  if (!worker_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

std::int64_t NewestFirstBlocks::lastOfBlock(std::int64_t k) const {
  return own_.count() - k * own_.recordsPerBlock();
}

const RecordReader::Block* NewestFirstBlocks::next() {
  const std::int64_t k = index_++;
  if (k > 0 && k % 2 == 0) {  // the odd block returned last time is done with
    {
      const std::lock_guard lock(mutex_);
      ++released_;
    }
    changed_.notify_all();
  }
  const std::int64_t last = lastOfBlock(k);
  if (last < 1) return nullptr;
  if (k % 2 == 0) return &own_.blockEndingAt(last);
  const std::int64_t odd = k / 2;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return read_ > odd || failedAt_ == odd; });
  if (failedAt_ == odd) std::rethrow_exception(failure_);
  return &ahead_[static_cast<std::size_t>(odd) % kAhead]->blockEndingAt(last);
}

void NewestFirstBlocks::work() {
  for (std::int64_t odd = 0;; ++odd) {
    const std::int64_t last = lastOfBlock(2 * odd + 1);
    if (last < 1) return;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(
          lock, [&] { return stopping_ || odd - released_ < static_cast<std::int64_t>(kAhead); });
      if (stopping_) return;
    }
    std::exception_ptr failed;
    try {
      ahead_[static_cast<std::size_t>(odd) % kAhead]->blockEndingAt(last);
    } catch (...) {
      failed = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      if (failed) {
        failure_ = failed;
        failedAt_ = odd;
      } else {
        read_ = odd + 1;
      }
    }
    changed_.notify_all();
    if (failed) return;
  }
}

}  // namespace bellwort
