// The states of a CUPS scheduler that a printout meets, for the tests that run each printout
// of the monitor against a real one (private_cups.h): every case starts a scheduler of its
// own in that state, and the printout's test says what its screen shows.
#pragma once

#include <chrono>
#include <memory>

#include "testkit/private_cups.h"

namespace bellwort::testing {

enum class Situation {
  kReady,       // the queue prints
  kStopped,     // the scheduler takes connections and answers nothing (SIGSTOP)
  kPaused,      // cupsdisable q
  kJobTooLarge  // the scheduler takes no request larger than 1024 bytes
};

inline constexpr Situation kSituations[] = {Situation::kReady, Situation::kStopped,
                                            Situation::kPaused, Situation::kJobTooLarge};

inline const char* SituationName(Situation situation) {
  switch (situation) {
    case Situation::kReady: return "queue ready";
    case Situation::kStopped: return "scheduler stopped";
    case Situation::kPaused: return "queue paused";
    case Situation::kJobTooLarge: return "job larger than the scheduler takes";
  }
  return "";
}

// A scheduler in the situation, for as long as it lives; a stopped one runs on again at the
// end so its jobs can be counted.
class SchedulerIn {
 public:
  explicit SchedulerIn(Situation situation)
      : situation_(situation),
        cups_(PrivateCups::Options{.limitRequestBody =
                                       situation == Situation::kJobTooLarge ? 1024u : 0u}) {
    if (situation == Situation::kPaused) cups_.run("cupsdisable q");
    if (situation == Situation::kStopped) cups_.freeze();
    start_ = std::chrono::steady_clock::now();
  }
  PrivateCups& cups() { return cups_; }
  // Seconds since the situation was set up.
  double elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  // Lets a stopped scheduler answer again.
  void release() {
    if (situation_ == Situation::kStopped) cups_.thaw();
  }

 private:
  Situation situation_;
  PrivateCups cups_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace bellwort::testing
