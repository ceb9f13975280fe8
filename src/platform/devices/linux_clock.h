// The time of day from the system clock in local time, and a plain sleep.
#pragma once

#include "platform/services/services.h"

namespace bellwort {

class LinuxClock : public Clock {
 public:
  double secondsSinceMidnight() override;
  void sleep(double seconds) override;
};

}  // namespace bellwort
