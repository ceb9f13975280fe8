/*
 * Draws the configuration error screen on a fake platform and spot-checks its box, its message,
 * the cursor left under it and the single bell.
 */
#include "monitor/core/configuration_error.h"

#include <gtest/gtest.h>

#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::FakePlatform;

TEST(ConfigurationError, Screen) {
  FakePlatform fake;
  ShowConfigurationError(fake.platform());
  const VideoMemory& video = fake.video();
  EXPECT_TRUE(testing::TextAt(video, 1, 1, "\xC9", 14));
  EXPECT_TRUE(testing::TextAt(video, 1, 27, "[ BELLWORT CONFIG ERROR ]", 78));
  EXPECT_TRUE(testing::TextAt(
      video, 3, 7, " BELLWORT.CFG File Not Found Please Create One And ReRun BELLWORT", 15));
  // The bottom right corner puts the box on rows 1 to 5, so the cursor rests just below it.
  EXPECT_TRUE(testing::TextAt(video, 5, 80, "\xBC", 14));
  EXPECT_EQ(video.cursorRow(), 6);
  EXPECT_EQ(video.cursorColumn(), 1);
  EXPECT_EQ(fake.speaker.bells(), 1);
}

}  // namespace
}  // namespace bellwort
