// When a board is read next. Followed by inotify, a change is read at once, but never sooner
// than 20 ms after the read before it, so a node that writes its record in many small steps
// costs one read per 20 ms at most. On the timer, the board is read every second.
#pragma once

#include <chrono>
#include <optional>

namespace bellwort {

class ReadSchedule {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kLeastGap = std::chrono::milliseconds(20);
  static constexpr auto kTimerInterval = std::chrono::seconds(1);

  // On the timer, reads fall due every second from now; else only after a change.
  void useTimer(bool timer, Clock::time_point now) {
    timer_ = timer;
    if (timer_) due_ = now + kTimerInterval;
  }
  bool timer() const { return timer_; }
  // A change was heard of.
  void changed(Clock::time_point now) {
    Clock::time_point at = now;
    if (lastRead_ && *lastRead_ + kLeastGap > at) at = *lastRead_ + kLeastGap;
    if (!due_ || at < *due_) due_ = at;
  }
  // When the next read falls due; none while nothing has changed.
  std::optional<Clock::time_point> due() const { return due_; }
  bool isDue(Clock::time_point now) const { return due_ && *due_ <= now; }
  // A read was made now.
  void read(Clock::time_point now) {
    lastRead_ = now;
    if (timer_) {
      due_ = now + kTimerInterval;
    } else {
      due_.reset();
    }
  }

 private:
  bool timer_ = false;
  std::optional<Clock::time_point> due_;
  std::optional<Clock::time_point> lastRead_;
};

}  // namespace bellwort
