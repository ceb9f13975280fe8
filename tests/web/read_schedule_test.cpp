// When a board is read: after a change at once but 20 ms after the read before at the
// soonest; on the timer every second.
#include "web/read_schedule.h"

#include <gtest/gtest.h>

namespace bellwort {
namespace {

using std::chrono::milliseconds;
using Clock = ReadSchedule::Clock;

TEST(ReadSchedule, AChangeIsReadAtOnceButNeverWithin20MsOfTheLastRead) {
  const Clock::time_point start{};
  struct Case {
    int lastReadMs;  // before the change
    int changeMs;
    int dueMs;
  };
  const Case cases[] = {
      {0, 100, 100},  // long after: at once
      {0, 20, 20},    // exactly the gap: at once
      {0, 5, 20},     // within the gap: when it ends
      {0, 0, 20},
  };
  for (const Case& c : cases) {
    ReadSchedule schedule;
    schedule.useTimer(false, start);
    schedule.read(start + milliseconds(c.lastReadMs));
    EXPECT_FALSE(schedule.due().has_value());
    schedule.changed(start + milliseconds(c.changeMs));
    ASSERT_TRUE(schedule.due().has_value());
    EXPECT_EQ(*schedule.due(), start + milliseconds(c.dueMs)) << c.changeMs;
    EXPECT_FALSE(schedule.isDue(start + milliseconds(c.dueMs - 1)));
    EXPECT_TRUE(schedule.isDue(start + milliseconds(c.dueMs)));
  }
}

TEST(ReadSchedule, ManyChangesMakeOneReadAndTheReadEndsTheWait) {
  const Clock::time_point start{};
  ReadSchedule schedule;
  schedule.read(start);
  for (int ms = 1; ms < 20; ++ms) schedule.changed(start + milliseconds(ms));
  EXPECT_EQ(*schedule.due(), start + milliseconds(20));
  schedule.read(start + milliseconds(20));
  EXPECT_FALSE(schedule.due().has_value());
  EXPECT_FALSE(schedule.isDue(start + std::chrono::hours(1)));
}

TEST(ReadSchedule, OnTheTimerEverySecondFromTheLastRead) {
  const Clock::time_point start{};
  ReadSchedule schedule;
  schedule.useTimer(true, start);
  EXPECT_TRUE(schedule.timer());
  EXPECT_EQ(*schedule.due(), start + std::chrono::seconds(1));
  schedule.read(start + milliseconds(1003));
  EXPECT_EQ(*schedule.due(), start + milliseconds(2003));
  // A change heard meanwhile (a watch just lost) is read at once.
  schedule.changed(start + milliseconds(1500));
  EXPECT_EQ(*schedule.due(), start + milliseconds(1500));
}

}  // namespace
}  // namespace bellwort
