/*
 * Reads local time as seconds since midnight, fraction included (01:02:03.5 gives 3723.5), and
 * sleeps for fractional seconds.
 */
#include "platform/devices/linux_clock.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace bellwort {

double LinuxClock::secondsSinceMidnight() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  const time_t seconds = now.tv_sec;
  ::localtime_r(&seconds, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

void LinuxClock::sleep(double seconds) {
  // Written as a negation so that NaN returns here too, along with zero and negatives.
  if (!(seconds > 0)) return;
  timespec left{};
  left.tv_sec = static_cast<time_t>(std::floor(seconds));
  left.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
  // An interrupted nanosleep stores the unslept time in left, so a signal doesn't restart the full
  // wait.
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace bellwort
