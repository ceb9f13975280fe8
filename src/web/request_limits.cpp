#include "web/request_limits.h"

namespace bellwort {

AddressWindows::AddressWindows(int limit, std::int64_t windowSeconds, std::size_t mostAddresses)
    : limit_(limit), windowSeconds_(windowSeconds), mostAddresses_(mostAddresses) {}

void AddressWindows::forgetExpired(std::int64_t now) {
  for (auto it = windows_.begin(); it != windows_.end();) {
    it = now - it->second.start >= windowSeconds_ ? windows_.erase(it) : std::next(it);
  }
}

bool AddressWindows::take(const std::string& address, std::int64_t now) {
  auto it = windows_.find(address);
  if (it == windows_.end()) {
    if (windows_.size() >= mostAddresses_) forgetExpired(now);
    // Still full of live windows: a new address waits until one runs out, so a flood of
    // addresses cannot push the table past its bound.
    if (windows_.size() >= mostAddresses_) return false;
    it = windows_.emplace(address, Window{now, 0}).first;
  }
  Window& window = it->second;
  if (now - window.start >= windowSeconds_) window = Window{now, 0};
  if (window.count >= limit_) return false;
  ++window.count;
  return true;
}

bool AddressWindows::exhausted(const std::string& address, std::int64_t now) const {
  const auto it = windows_.find(address);
  if (it == windows_.end()) return false;
  return now - it->second.start < windowSeconds_ && it->second.count >= limit_;
}

}  // namespace bellwort
