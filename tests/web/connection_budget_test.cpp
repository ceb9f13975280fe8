// The budgets of plain connections: the deadline for a whole request, the places of one
// address and of all, and who is pushed out to make room.
#include "web/connection_budget.h"

#include <gtest/gtest.h>

namespace bellwort {
namespace {

using std::chrono::seconds;
using Clock = ConnectionBudget::Clock;
using Ids = std::vector<ConnectionBudget::Id>;

const Clock::time_point kStart{std::chrono::hours(1)};

TEST(ConnectionBudget, ARequestMustArriveWholeWithinTheDeadlineWhateverItSends) {
  ConnectionBudget budget(4, 10, seconds(5));
  budget.open(1, "10.0.0.1", kStart);
  budget.open(2, "10.0.0.1", kStart + seconds(1));
  EXPECT_EQ(*budget.nextDeadline(), kStart + seconds(5));
  EXPECT_TRUE(budget.overdue(kStart + seconds(4)).empty());
  EXPECT_EQ(budget.overdue(kStart + seconds(5)), Ids{1});
  budget.answering(1);  // its request came: no deadline while it is answered
  EXPECT_EQ(budget.overdue(kStart + seconds(60)), Ids{2});
  budget.waiting(1, kStart + seconds(60));  // kept alive for a next request
  EXPECT_EQ(*budget.nextDeadline(), kStart + seconds(6));
  EXPECT_EQ(budget.overdue(kStart + seconds(65)), (Ids{1, 2}));
  budget.stream(2);  // a live stream has no deadline
  EXPECT_EQ(budget.overdue(kStart + seconds(65)), Ids{1});
  budget.closed(1);
  EXPECT_FALSE(budget.nextDeadline().has_value());
}

TEST(ConnectionBudget, AnAddressOverItsPlacesPushesOutItsOwnOldestWaiting) {
  ConnectionBudget budget(2, 10, seconds(5));
  EXPECT_TRUE(budget.open(1, "a", kStart).close.empty());
  EXPECT_TRUE(budget.open(2, "a", kStart + seconds(1)).close.empty());
  EXPECT_TRUE(budget.open(3, "b", kStart + seconds(1)).close.empty());
  const auto third = budget.open(4, "a", kStart + seconds(2));
  EXPECT_EQ(third.close, Ids{1});
  EXPECT_FALSE(third.refused);
  budget.answering(2);
  budget.answering(4);
  // Both places of a are being answered: a new one of a has no room.
  EXPECT_TRUE(budget.open(5, "a", kStart + seconds(3)).refused);
  // A stream frees its place.
  budget.stream(2);
  const auto after = budget.open(6, "a", kStart + seconds(3));
  EXPECT_FALSE(after.refused);
  EXPECT_TRUE(after.close.empty());
}

TEST(ConnectionBudget, WithEveryPlaceTakenAFreshConnectionGetsInAndTheOldestGoes) {
  ConnectionBudget budget(16, 3, seconds(5));
  budget.open(1, "a", kStart);
  budget.open(2, "b", kStart + seconds(1));
  budget.open(3, "c", kStart + seconds(2));
  EXPECT_EQ(budget.plainConnections(), 3u);
  const auto fresh = budget.open(4, "d", kStart + seconds(3));
  EXPECT_EQ(fresh.close, Ids{1});
  EXPECT_FALSE(fresh.refused);
  EXPECT_EQ(budget.plainConnections(), 3u);
  budget.answering(2);
  EXPECT_EQ(budget.open(5, "e", kStart + seconds(3)).close, Ids{3});  // 2 is being answered
  budget.answering(4);
  budget.answering(5);
  EXPECT_TRUE(budget.open(6, "f", kStart + seconds(3)).refused);
}

}  // namespace
}  // namespace bellwort
