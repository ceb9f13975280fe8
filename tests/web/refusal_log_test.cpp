// The bounded log of refusals: the first of an address in a minute is logged, the rest
// counted and told once the minute is over, each address on its own.
#include "web/refusal_log.h"

#include <gtest/gtest.h>

namespace bellwort {
namespace {

using Lines = std::vector<std::string>;

TEST(RefusalLog, LogsTheFirstOfAMinuteAndCountsTheRest) {
  RefusalLog log(60);
  EXPECT_EQ(log.note("10.0.0.1", "GET / 403 from 10.0.0.1", 1000), "GET / 403 from 10.0.0.1");
  EXPECT_FALSE(log.nextFlush().has_value());  // nothing counted yet
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(log.note("10.0.0.1", "again", 1001 + i));
  EXPECT_EQ(log.note("10.0.0.2", "other", 1010), "other");  // its own minute
  EXPECT_EQ(*log.nextFlush(), 1060);
  EXPECT_TRUE(log.flush(1059).empty());
  EXPECT_EQ(log.flush(1060),
            Lines{"5 more refused requests from 10.0.0.1 in the minute not logged"});
  EXPECT_TRUE(log.flush(2000).empty());
  EXPECT_EQ(log.note("10.0.0.1", "later", 2000), "later");
}

TEST(RefusalLog, ACountLeftWhenTheNextMinuteBeginsGoesFirst) {
  RefusalLog log(60);
  log.note("a", "first", 0);
  log.note("a", "second", 1);
  EXPECT_EQ(log.note("a", "next minute", 70),
            "1 more refused request from a in the minute not logged; next minute");
}

TEST(RefusalLog, AFloodOfAddressesStaysInItsBound) {
  RefusalLog log(60, 2);
  EXPECT_TRUE(log.note("a", "a", 0));
  EXPECT_TRUE(log.note("b", "b", 0));
  log.note("a", "a again", 1);
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(log.note("x" + std::to_string(i), "x", 2));
  EXPECT_EQ(log.flush(62),
            (Lines{"1 more refused request from a in the minute not logged",
                   "100 refused requests from addresses past the log's table not logged"}));
  EXPECT_TRUE(log.note("c", "c", 62));  // the table has room again
}

}  // namespace
}  // namespace bellwort
