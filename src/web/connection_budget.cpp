#include "web/connection_budget.h"

#include <algorithm>
#include <unordered_map>

namespace bellwort {

ConnectionBudget::ConnectionBudget(std::size_t perAddress, std::size_t total,
                                   Clock::duration deadline)
    : perAddress_(perAddress), total_(total), deadline_(deadline) {}

std::vector<ConnectionBudget::Id> ConnectionBudget::overBounds(Clock::time_point now) const {
  std::vector<std::pair<Clock::time_point, Id>> slowOnes;
  for (const auto& [id, entry] : entries_) {
    if (slow(entry, now)) slowOnes.emplace_back(entry.since, id);
  }
  if (slowOnes.size() <= std::min(perAddress_, total_)) return {};
  // Newest first: each address keeps its newest slow connections up to its bound, and all
  // together keep the newest up to theirs.
  std::sort(slowOnes.rbegin(), slowOnes.rend());
  std::unordered_map<std::string, std::size_t> kept;
  std::size_t keptAll = 0;
  std::vector<Id> over;
  for (const auto& [since, id] : slowOnes) {
    std::size_t& ofAddress = kept[entries_.at(id).address];
    if (ofAddress >= perAddress_ || keptAll >= total_) {
      over.push_back(id);
    } else {
      ++ofAddress;
      ++keptAll;
    }
  }
  std::reverse(over.begin(), over.end());  // oldest first
  return over;
}

std::vector<ConnectionBudget::Id> ConnectionBudget::open(Id id, const std::string& address,
                                                         Clock::time_point now) {
  entries_[id] = Entry{address, now, State::kWaiting};
  // The newcomer needs room: the slow ones a bound holds too many of make it.
  std::vector<Id> pushed = overBounds(now);
  std::size_t ofAddress = 0;
  std::size_t slowAll = 0;
  std::optional<Id> oldestOfAddress;
  std::optional<Id> oldest;
  for (const auto& [known, entry] : entries_) {
    if (!slow(entry, now) || std::find(pushed.begin(), pushed.end(), known) != pushed.end()) {
      continue;
    }
    ++slowAll;
    if (!oldest || entry.since < entries_.at(*oldest).since) oldest = known;
    if (entry.address == address) {
      ++ofAddress;
      if (!oldestOfAddress || entry.since < entries_.at(*oldestOfAddress).since) {
        oldestOfAddress = known;
      }
    }
  }
  if (ofAddress >= perAddress_ && oldestOfAddress) {
    pushed.push_back(*oldestOfAddress);
  } else if (slowAll >= total_ && oldest) {
    pushed.push_back(*oldest);
  }
  for (const Id gone : pushed) entries_.erase(gone);
  return pushed;
}

void ConnectionBudget::answering(Id id) {
  if (const auto it = entries_.find(id); it != entries_.end()) it->second.state = State::kAnswering;
}

void ConnectionBudget::waiting(Id id, const std::string& address, Clock::time_point now) {
  entries_[id] = Entry{address, now, State::kWaiting};
}

void ConnectionBudget::stream(Id id) {
  // A live stream has budgets of its own; it comes back with waiting() if its connection
  // outlives it.
  entries_.erase(id);
}

void ConnectionBudget::closed(Id id) {
  entries_.erase(id);
}

ConnectionBudget::Due ConnectionBudget::due(Clock::time_point now) {
  Due due;
  for (const auto& [id, entry] : entries_) {
    if (entry.state == State::kWaiting && entry.since + deadline_ <= now) due.late.push_back(id);
  }
  for (const Id id : due.late) entries_.erase(id);
  due.crowded = overBounds(now);
  for (const Id id : due.crowded) entries_.erase(id);
  return due;
}

std::optional<ConnectionBudget::Clock::time_point> ConnectionBudget::nextDue(
    Clock::time_point now) const {
  std::optional<Clock::time_point> next;
  const auto consider = [&next](Clock::time_point at) {
    if (!next || at < *next) next = at;
  };
  std::unordered_map<std::string, std::size_t> waitingOf;
  std::size_t waitingAll = 0;
  for (const auto& [id, entry] : entries_) {
    if (entry.state != State::kWaiting) continue;
    consider(entry.since + deadline_);
    ++waitingOf[entry.address];
    ++waitingAll;
  }
  // Past a bound, a connection that turns slow may have to go then.
  for (const auto& [id, entry] : entries_) {
    if (entry.state != State::kWaiting || slow(entry, now)) continue;
    if (waitingOf[entry.address] > perAddress_ || waitingAll > total_)
      consider(entry.since + kGrace);
  }
  if (!overBounds(now).empty()) consider(now);
  return next;
}

std::size_t ConnectionBudget::waitingConnections() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [](const auto& e) { return e.second.state == State::kWaiting; }));
}

}  // namespace bellwort
