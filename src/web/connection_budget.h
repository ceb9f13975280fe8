// How many connections the web view holds for plain requests, and for how long a request may
// take to arrive. A connection must bring its whole request (header and body) within a
// deadline of its start, or of the end of the answer before it, however it drips its bytes;
// one address holds a few connections at most, and all addresses together a bounded number.
// A connection over a budget pushes out the oldest one in that budget still waiting for its
// request, so a fresh request is answered while slow clients hold every place; live streams
// leave these budgets for their own (--max-live).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bellwort {

class ConnectionBudget {
 public:
  using Clock = std::chrono::steady_clock;
  using Id = std::uint64_t;

  ConnectionBudget(std::size_t perAddress, std::size_t total, Clock::duration deadline);

  struct Admission {
    std::vector<Id> close;  // connections pushed out to make room
    bool refused = false;   // no room: the new connection is closed itself
  };
  // A connection opened from the address.
  Admission open(Id id, const std::string& address, Clock::time_point now);
  // Its request arrived whole: no deadline while it is answered.
  void answering(Id id);
  // Its answer went out and it may bring another request: the deadline starts again.
  void waiting(Id id, Clock::time_point now);
  // It became a live stream: out of the plain budgets.
  void stream(Id id);
  void closed(Id id);

  // The connections still waiting for their request past the deadline.
  std::vector<Id> overdue(Clock::time_point now) const;
  // When the next waiting connection reaches its deadline.
  std::optional<Clock::time_point> nextDeadline() const;
  std::size_t plainConnections() const;

 private:
  enum class State { kWaiting, kAnswering, kStream };
  struct Entry {
    std::string address;
    Clock::time_point since;
    State state = State::kWaiting;
  };
  // The oldest waiting connection (of the address, when one is given).
  std::optional<Id> oldestWaiting(const std::string* address) const;

  std::size_t perAddress_;
  std::size_t total_;
  Clock::duration deadline_;
  std::map<Id, Entry> entries_;
};

}  // namespace bellwort
