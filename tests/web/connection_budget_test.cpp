// The budgets of connections waiting for their request: the deadline for a whole request,
// the bounds on slow ones per address and in all, and that a quick burst is never cut.
#include "web/connection_budget.h"

#include <gtest/gtest.h>

namespace bellwort {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = ConnectionBudget::Clock;
using Ids = std::vector<ConnectionBudget::Id>;

const Clock::time_point kStart{std::chrono::hours(1)};

TEST(ConnectionBudget, ARequestMustArriveWholeWithinTheDeadlineWhateverItSends) {
  ConnectionBudget budget(4, 10, seconds(5));
  budget.open(1, "10.0.0.1", kStart);
  budget.open(2, "10.0.0.1", kStart + seconds(1));
  EXPECT_EQ(*budget.nextDue(kStart + seconds(1)), kStart + seconds(5));
  EXPECT_TRUE(budget.due(kStart + seconds(4)).late.empty());
  EXPECT_EQ(budget.due(kStart + seconds(5)).late, Ids{1});
  EXPECT_TRUE(budget.due(kStart + seconds(5)).late.empty());  // told once
  budget.answering(2);  // its request came: no deadline while it is answered
  EXPECT_TRUE(budget.due(kStart + seconds(60)).late.empty());
  budget.waiting(2, "10.0.0.1", kStart + seconds(60));  // kept alive for a next request
  EXPECT_EQ(*budget.nextDue(kStart + seconds(60)), kStart + seconds(65));
  EXPECT_EQ(budget.due(kStart + seconds(65)).late, Ids{2});
  budget.open(3, "a", kStart);
  budget.stream(3);  // a live stream has no deadline
  EXPECT_TRUE(budget.due(kStart + seconds(600)).late.empty());
  EXPECT_FALSE(budget.nextDue(kStart + seconds(600)).has_value());
}

TEST(ConnectionBudget, AQuickBurstFromOneAddressIsNeverCut) {
  ConnectionBudget budget(2, 3, seconds(5));
  for (ConnectionBudget::Id id = 1; id <= 50; ++id) {
    EXPECT_TRUE(budget.open(id, "127.0.0.1", kStart + milliseconds(id)).empty()) << id;
  }
  for (ConnectionBudget::Id id = 1; id <= 50; ++id) budget.stream(id);
  EXPECT_EQ(budget.waitingConnections(), 0u);
  const auto due = budget.due(kStart + seconds(10));
  EXPECT_TRUE(due.late.empty());
  EXPECT_TRUE(due.crowded.empty());
}

TEST(ConnectionBudget, SlowConnectionsPastAnAddresssBoundGoOldestFirst) {
  ConnectionBudget budget(2, 10, seconds(5));
  budget.open(1, "a", kStart);
  budget.open(2, "a", kStart + milliseconds(100));
  budget.open(3, "a", kStart + milliseconds(200));
  budget.open(4, "b", kStart + milliseconds(300));
  // Not slow yet; once they are, a holds one too many.
  EXPECT_EQ(*budget.nextDue(kStart + milliseconds(300)), kStart + seconds(1));
  EXPECT_TRUE(budget.due(kStart + milliseconds(999)).crowded.empty());
  EXPECT_EQ(budget.due(kStart + milliseconds(1200)).crowded, Ids{1});
  // A new one of a pushes out a's oldest slow one to make room; b's stay.
  EXPECT_EQ(budget.open(5, "a", kStart + seconds(2)), Ids{2});
  EXPECT_TRUE(budget.open(6, "b", kStart + seconds(2)).empty());
}

TEST(ConnectionBudget, WithEverySlowPlaceTakenAFreshConnectionGetsInAndTheOldestGoes) {
  ConnectionBudget budget(16, 3, seconds(5));
  budget.open(1, "a", kStart);
  budget.open(2, "b", kStart + milliseconds(10));
  budget.open(3, "c", kStart + milliseconds(20));
  const auto later = kStart + seconds(2);
  EXPECT_EQ(budget.open(4, "d", later), Ids{1});
  budget.answering(4);                              // answered at once
  EXPECT_TRUE(budget.open(5, "e", later).empty());  // two slow ones and room for a third
  EXPECT_EQ(budget.waitingConnections(), 3u);
  EXPECT_TRUE(budget.due(later + seconds(1)).crowded.empty());
  budget.open(6, "f", later);
  EXPECT_EQ(budget.due(later + seconds(1)).crowded, Ids{2});  // four slow: the oldest goes
}

}  // namespace
}  // namespace bellwort
