// The platform of a program without a terminal: real files through the drive mapping, and
// absent devices that answer as absent.
#include "platform/program/headless_platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace bellwort {
namespace {

TEST(HeadlessPlatform, MapsDrivesFromTheEnvironmentAndHasNoDevices) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  ::setenv("BELLWORT_DRIVE_Q", dir.c_str(), 1);
  const auto headless = HeadlessPlatform::open();
  Platform& platform = headless->platform();
  const ResolvedPath path = platform.paths().resolve("Q:\\SOME.DAT");
  EXPECT_EQ(path.error, 0);
  EXPECT_EQ(std::filesystem::path(path.native), dir / "SOME.DAT");
  EXPECT_FALSE(platform.pollKey().has_value());
  EXPECT_FALSE(platform.waitKey(1).has_value());
  EXPECT_NE(platform.printer().status(), 0x90);  // never ready
  EXPECT_EQ(platform.displayRows(), 25);
  ::unsetenv("BELLWORT_DRIVE_Q");
}

TEST(HeadlessPlatform, RefusesABellwortSettingNoProgramKnows) {
  ::setenv("BELLWORT_DRIVES_C", "/tmp", 1);
  EXPECT_THROW(HeadlessPlatform::open(), std::invalid_argument);
  ::unsetenv("BELLWORT_DRIVES_C");
  EXPECT_NO_THROW(HeadlessPlatform::open());
}

}  // namespace
}  // namespace bellwort
