// The count of requests one address may make in a window of time.
#include "web/request_limits.h"

#include <gtest/gtest.h>

namespace bellwort {
namespace {

TEST(AddressWindows, CountsEachAddressInItsOwnWindow) {
  AddressWindows windows(3, 60);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(windows.take("10.0.0.1", 1000));
  EXPECT_FALSE(windows.exhausted("10.0.0.2", 1000));
  EXPECT_TRUE(windows.exhausted("10.0.0.1", 1059));
  EXPECT_FALSE(windows.take("10.0.0.1", 1059));
  EXPECT_TRUE(windows.take("10.0.0.2", 1059));  // another address has its own count
  EXPECT_FALSE(windows.exhausted("10.0.0.1", 1060));
  EXPECT_TRUE(windows.take("10.0.0.1", 1060));  // a new window
}

TEST(AddressWindows, HoldsNoMoreAddressesThanItsBound) {
  AddressWindows windows(5, 60, 2);
  EXPECT_TRUE(windows.take("a", 0));
  EXPECT_TRUE(windows.take("b", 10));
  EXPECT_FALSE(windows.take("c", 20));  // both windows still run
  EXPECT_TRUE(windows.take("c", 60));   // the window of a ran out and made room
  EXPECT_TRUE(windows.take("b", 61));
  EXPECT_FALSE(windows.take("d", 65));
}

}  // namespace
}  // namespace bellwort
