#include "web/connection_budget.h"

namespace bellwort {

ConnectionBudget::ConnectionBudget(std::size_t perAddress, std::size_t total,
                                   Clock::duration deadline)
    : perAddress_(perAddress), total_(total), deadline_(deadline) {}

std::optional<ConnectionBudget::Id> ConnectionBudget::oldestWaiting(
    const std::string* address) const {
  std::optional<Id> oldest;
  Clock::time_point since{};
  for (const auto& [id, entry] : entries_) {
    if (entry.state != State::kWaiting) continue;
    if (address != nullptr && entry.address != *address) continue;
    if (!oldest || entry.since < since) {
      oldest = id;
      since = entry.since;
    }
  }
  return oldest;
}

ConnectionBudget::Admission ConnectionBudget::open(Id id, const std::string& address,
                                                   Clock::time_point now) {
  Admission admission;
  std::size_t ofAddress = 0;
  std::size_t plain = 0;
  for (const auto& [known, entry] : entries_) {
    if (entry.state == State::kStream) continue;
    ++plain;
    if (entry.address == address) ++ofAddress;
  }
  if (ofAddress >= perAddress_) {
    const auto pushed = oldestWaiting(&address);
    if (!pushed) {
      admission.refused = true;
      return admission;
    }
    admission.close.push_back(*pushed);
    entries_.erase(*pushed);
    --plain;
  }
  if (plain >= total_) {
    const auto pushed = oldestWaiting(nullptr);
    if (!pushed) {
      admission.refused = true;
      return admission;
    }
    admission.close.push_back(*pushed);
    entries_.erase(*pushed);
  }
  entries_[id] = Entry{address, now, State::kWaiting};
  return admission;
}

void ConnectionBudget::answering(Id id) {
  if (const auto it = entries_.find(id); it != entries_.end()) it->second.state = State::kAnswering;
}

void ConnectionBudget::waiting(Id id, Clock::time_point now) {
  if (const auto it = entries_.find(id); it != entries_.end()) {
    it->second.state = State::kWaiting;
    it->second.since = now;
  }
}

void ConnectionBudget::stream(Id id) {
  if (const auto it = entries_.find(id); it != entries_.end()) it->second.state = State::kStream;
}

void ConnectionBudget::closed(Id id) {
  entries_.erase(id);
}

std::vector<ConnectionBudget::Id> ConnectionBudget::overdue(Clock::time_point now) const {
  std::vector<Id> late;
  for (const auto& [id, entry] : entries_) {
    if (entry.state == State::kWaiting && entry.since + deadline_ <= now) late.push_back(id);
  }
  return late;
}

std::optional<ConnectionBudget::Clock::time_point> ConnectionBudget::nextDeadline() const {
  std::optional<Clock::time_point> next;
  for (const auto& [id, entry] : entries_) {
    if (entry.state != State::kWaiting) continue;
    const auto at = entry.since + deadline_;
    if (!next || at < *next) next = at;
  }
  return next;
}

std::size_t ConnectionBudget::plainConnections() const {
  std::size_t plain = 0;
  for (const auto& [id, entry] : entries_) plain += entry.state == State::kStream ? 0 : 1;
  return plain;
}

}  // namespace bellwort
