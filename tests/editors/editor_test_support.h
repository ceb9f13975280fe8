// Helpers of the editor tests: the key a failure waits for.
#pragma once

#include <gtest/gtest.h>

#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"

namespace bellwort::testing {

// A failure screen stays until a key is pressed: the key to push before the run, and after
// it the check that the prompt stood in the frame's bottom row, the key was taken, and the
// screen was told to the display as the program's last.
inline void PressAKeyForTheFailure(FakePlatform& fake) {
  fake.keys.push(Key::Char(' '));
}
inline void ExpectTheFailureWaitedForAKey(FakePlatform& fake) {
  EXPECT_TRUE(TextAt(fake.video(), 5, 25, "[ Press Any Key To Continue ]", 78))
      << ScreenDump(fake.video());
  EXPECT_TRUE(fake.keys.empty());
  EXPECT_TRUE(fake.display.lastScreen);
}

}  // namespace bellwort::testing
