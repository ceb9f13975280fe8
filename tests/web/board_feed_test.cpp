// A board followed by inotify is read on the change and not before; on the timer every
// second; the log says which of the two is in use.
#include "web/board_feed.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testkit/fake_platform.h"
#include "web_fixtures.h"

namespace bellwort {
namespace {

using testing::FakePlatform;
using testing::web::Caller;
using testing::web::Idle;
using Clock = BoardFeed::Clock;

// A board of two idle nodes and a feed opened on it. The time is a plain value handed to the feed,
// so hours or milliseconds pass without waiting. The platform is declared before the feed that
// uses it and so outlives it.
struct FeedRig {
  FakePlatform fake;
  BoardFeed feed{"main", fake.platform(), "C:\\PCB\\USERNET.DAT", ""};
  std::vector<std::string> events;
  Clock::time_point now{std::chrono::hours(1)};
  FeedRig() {
    fake.writeFile("PCB/USERNET.DAT", Idle() + Idle());
    EXPECT_EQ(feed.open(), "");
  }
  void writeNode2() {
    // Opening for both in and out keeps the contents; out alone would empty the file. Node 2
    // starts at byte 53, and the stream closes on return, which flushes the record.
    std::fstream file(fake.root() / "PCB" / "USERNET.DAT",
                      std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(53);
    file << Caller("JOHN", "P");
  }
};

TEST(BoardFeed, FollowedByInotifyAChangeIsReadOnceAtOnce) {
  FeedRig rig;
  const BoardChange first = rig.feed.start(rig.now, 100, true, rig.events);
  EXPECT_TRUE(first.whole);
  ASSERT_FALSE(rig.events.empty());
  EXPECT_EQ(rig.events.front(),
            "following the node status file C:\\PCB\\USERNET.DAT by inotify: read on each "
            "change, at most every 20 ms");
  EXPECT_TRUE(rig.feed.followedByNotify());
  EXPECT_GE(rig.feed.descriptor(), 0);
  EXPECT_FALSE(rig.feed.due().has_value());  // nothing is read while nothing changes
  EXPECT_FALSE(rig.feed.readIfDue(rig.now + std::chrono::hours(1), 200, rig.events));

  rig.writeNode2();
  // The change is heard 5 ms after the first read, but the least gap between reads, 20 ms by the
  // log, counts from that read. The read is thus due at 20 ms and asking at 5 ms gives nothing.
  const auto heardAt = rig.now + std::chrono::milliseconds(5);
  rig.feed.heard(heardAt, rig.events);
  ASSERT_TRUE(rig.feed.due().has_value());
  EXPECT_EQ(*rig.feed.due(), rig.now + ReadSchedule::kLeastGap);
  EXPECT_FALSE(rig.feed.readIfDue(heardAt, 101, rig.events));
  const auto change = rig.feed.readIfDue(*rig.feed.due(), 101, rig.events);
  ASSERT_TRUE(change.has_value());
  EXPECT_EQ(change->nodes, std::vector<int>{2});
  // The read in start() and this one; the calls that came too early did not read.
  EXPECT_EQ(rig.feed.watch().view().reads, 2u);
  EXPECT_FALSE(rig.feed.due().has_value());
}

TEST(BoardFeed, OnTheTimerTheBoardIsReadEverySecond) {
  FeedRig rig;
  rig.feed.start(rig.now, 100, false, rig.events);
  EXPECT_EQ(rig.events.front(),
            "reading the node status file C:\\PCB\\USERNET.DAT every second: inotify is "
            "switched off");
  // With the timer there is no descriptor to wait on.
  EXPECT_EQ(rig.feed.descriptor(), -1);
  EXPECT_EQ(*rig.feed.due(), rig.now + std::chrono::seconds(1));
  rig.writeNode2();
  const auto change = rig.feed.readIfDue(rig.now + std::chrono::seconds(1), 101, rig.events);
  ASSERT_TRUE(change.has_value());
  EXPECT_EQ(change->nodes, std::vector<int>{2});
  // The next read is due one second after the one just made.
  EXPECT_EQ(*rig.feed.due(), rig.now + std::chrono::seconds(2));
}

}  // namespace
}  // namespace bellwort
