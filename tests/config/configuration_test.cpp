#include "config/configuration.h"

#include <gtest/gtest.h>

#include "testkit/fake_platform.h"
#include "testkit/text_files.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::FakePlatform;
using testing::NumberedLines;

TEST(Configuration, ReadsFourteenLinesAndIgnoresTheRest) {
  FakePlatform fake;
  fake.writeFile("BELLWORT.CFG", NumberedLines("line ", 16));
  Configuration config;
  ReadConfiguration(fake.platform(), config);
  EXPECT_EQ(config.line(1), "line 1");
  EXPECT_EQ(config.line(14), "line 14");
}

TEST(Configuration, ThirteenLinesOrMissingFileFail) {
  FakePlatform fake;
  Configuration config;
  EXPECT_THROW(ReadConfiguration(fake.platform(), config), RuntimeFailure);
  fake.writeFile("BELLWORT.CFG", NumberedLines("line ", 13));
  EXPECT_THROW(ReadConfiguration(fake.platform(), config), RuntimeFailure);
  EXPECT_EQ(config.line(13), "line 13");
}

TEST(Configuration, KeepsTrailingBlanks) {
  FakePlatform fake;
  // Three lines and eleven more make the fourteen needed; only the line end is taken off, not the
  // two blanks before it.
  fake.writeFile("BELLWORT.CFG", "a\r\nb\r\nC:\\X.DAT  \r\n" + NumberedLines("line ", 11));
  Configuration config;
  ReadConfiguration(fake.platform(), config);
  EXPECT_EQ(config.line(3), "C:\\X.DAT  ");
}

TEST(CommandLineOverride, Cases) {
  struct Case {
    const char* tail;
    const char* line3;
  } cases[] = {
      {"x:\\other\\usernet.dat", "X:\\OTHER\\USERNET.DAT"},
      {"abc", "X:\\NET\\USERNET.DAT"},
      {"   abc", "X:\\NET\\USERNET.DAT"},
      {"abcdefg", "ABCD"},
      {"C:\\USERNET.DAT /X", "C:\\USERNET.DAT "},
      {"c:\\pcb\\usernet.dat", "C:\\PCB\\USERNET.DAT"},
      {"", "X:\\NET\\USERNET.DAT"},
  };
  for (const Case& c : cases) {
    Configuration config;
    config.line(3) = "X:\\NET\\USERNET.DAT";
    ApplyCommandLineOverride(config, c.tail);
    EXPECT_EQ(config.line(3), c.line3) << c.tail;
  }
}

TEST(Configuration, ALineWithNoEndIsAFailure) {
  for (const testing::EndlessText& endless : testing::EndlessTexts()) {
    SCOPED_TRACE(endless.what);
    FakePlatform fake;
    endless.plant(fake.root() / "BELLWORT.CFG");
    Configuration config;
    EXPECT_THROW(ReadConfiguration(fake.platform(), config), RuntimeFailure);
  }
  FakePlatform fake;
  fake.writeFile("BELLWORT.CFG", NumberedLines("line ", 13) + std::string(3 << 20, 'x') + "\r\n");
  Configuration config;
  try {
    ReadConfiguration(fake.platform(), config);
    ADD_FAILURE() << "read";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(std::string(failure.what()), "line 14 of BELLWORT.CFG is longer than 65536 bytes");
  }
}

}  // namespace
}  // namespace bellwort
