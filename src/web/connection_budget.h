// How many slow connections the web view holds, and for how long a request may take to
// arrive. A connection must bring its whole request (header and body) within a deadline of
// its start, or of the end of the answer before it, however it drips its bytes. A connection
// still waiting for its request after a grace second is slow: one address holds a few slow
// connections at most, and all addresses together a bounded number; past either bound the
// oldest slow ones are closed, so a fresh request is answered while slow clients hold every
// place, and a burst of quick requests from one address (a reverse proxy, a page with many
// parts) is never cut. Live streams leave these budgets for their own (--max-live).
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
  static constexpr auto kGrace = std::chrono::seconds(1);

  ConnectionBudget(std::size_t perAddress, std::size_t total, Clock::duration deadline);

  // A connection opened from the address; returns the slow connections it pushes out.
  std::vector<Id> open(Id id, const std::string& address, Clock::time_point now);
  // Its request arrived whole: no deadline while it is answered.
  void answering(Id id);
  // Its answer went out and it may bring another request: the deadline starts again.
  void waiting(Id id, const std::string& address, Clock::time_point now);
  // It became a live stream: out of the budgets.
  void stream(Id id);
  void closed(Id id);

  // The connections to close now, forgotten here: past the deadline, and slow past a bound
  // (oldest first).
  struct Due {
    std::vector<Id> late;
    std::vector<Id> crowded;
  };
  Due due(Clock::time_point now);
  // When due() may next have something to close.
  std::optional<Clock::time_point> nextDue(Clock::time_point now) const;
  std::size_t waitingConnections() const;

 private:
  enum class State { kWaiting, kAnswering };
  struct Entry {
    std::string address;
    Clock::time_point since;
    State state = State::kWaiting;
  };
  bool slow(const Entry& entry, Clock::time_point now) const {
    return entry.state == State::kWaiting && entry.since + kGrace <= now;
  }
  // The slow connections over the bounds, oldest first.
  std::vector<Id> overBounds(Clock::time_point now) const;

  std::size_t perAddress_;
  std::size_t total_;
  Clock::duration deadline_;
  std::map<Id, Entry> entries_;
};

}  // namespace bellwort
