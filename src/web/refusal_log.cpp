/*
 * Each address has a window that opens with a logged refusal; later ones in it only raise
 * unlogged, and that count is told either by flush or in front of the address's next logged line,
 * whichever comes first. New addresses that find the table full share overflow_. Times are the
 * caller's seconds, so note and flush must be given the same clock, and nextFlush answers on it.
 */
#include "web/refusal_log.h"

#include <algorithm>

namespace bellwort {

RefusalLog::RefusalLog(std::int64_t windowSeconds, std::size_t mostAddresses)
    : windowSeconds_(windowSeconds), mostAddresses_(mostAddresses) {}

std::string RefusalLog::CountLine(const std::string& address, const Window& window) {
  return std::to_string(window.unlogged) + " more refused request" +
         (window.unlogged == 1 ? "" : "s") + " from " + address + " in the minute not logged";
}

std::optional<std::string> RefusalLog::note(const std::string& address, std::string line,
                                            std::int64_t now) {
  auto it = windows_.find(address);
  // With a 60 second window opened at 100, a refusal at 159 is counted and one at 160 opens a new
  // window.
  if (it != windows_.end() && now - it->second.start < windowSeconds_) {
    ++it->second.unlogged;
    return std::nullopt;
  }
  if (it == windows_.end() && windows_.size() >= mostAddresses_) {
    // Ended windows without a count make room; past that the refusals are counted together.
    for (auto old = windows_.begin(); old != windows_.end();) {
      old = now - old->second.start >= windowSeconds_ && old->second.unlogged == 0
                ? windows_.erase(old)
                : std::next(old);
    }
    if (windows_.size() >= mostAddresses_) {
      if (overflow_ == 0) overflowStart_ = now;
      ++overflow_;
      return std::nullopt;
    }
  }
  if (it != windows_.end() && it->second.unlogged > 0) {
    // The window before ended with a count still to tell: it goes first.
    line = CountLine(address, it->second) + "; " + line;
  }
  // The ended window is replaced only after its count went into line; done earlier, the count
  // would be lost.
  windows_[address] = Window{now, 0};
  return line;
}

std::vector<std::string> RefusalLog::flush(std::int64_t now) {
  std::vector<std::string> lines;
  for (auto it = windows_.begin(); it != windows_.end();) {
    if (now - it->second.start < windowSeconds_) {
      ++it;
      continue;
    }
    if (it->second.unlogged > 0) lines.push_back(CountLine(it->first, it->second));
    it = windows_.erase(it);
  }
  if (overflow_ > 0 && now - overflowStart_ >= windowSeconds_) {
    lines.push_back(std::to_string(overflow_) +
                    " refused requests from addresses past the log's table not logged");
    overflow_ = 0;
  }
  // The map's order is unspecified; sorting makes the output repeatable.
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::optional<std::int64_t> RefusalLog::nextFlush() const {
  std::optional<std::int64_t> next;
  for (const auto& [address, window] : windows_) {
    // There is nothing to tell, so no wake-up is needed; the first flush after the window's end
    // drops it.
    if (window.unlogged == 0) continue;
    const std::int64_t at = window.start + windowSeconds_;
    if (!next || at < *next) next = at;
  }
  if (overflow_ > 0 && (!next || overflowStart_ + windowSeconds_ < *next)) {
    next = overflowStart_ + windowSeconds_;
  }
  return next;
}

}  // namespace bellwort
