/*
 * Runs StartMonitor on a fake platform and checks what it leaves in ProgramValues or on the
 * screen. Each run writes the files its case needs, starts the monitor and then reads the results
 * back. A configuration that cannot be read ends the start with false and an error screen, while a
 * caller list that cannot be read only leaves the search switch off and the start still succeeds.
 */
#include <gtest/gtest.h>

#include <optional>

#include "monitor/core/main_loop.h"
#include "monitor/core/monitor_files.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::CallerListText;
using testing::ConfigurationText;
using testing::FakePlatform;

TEST(StartUp, SetsTheProgramWideValuesInOrder) {
  FakePlatform fake;
  fake.writeFile("BELLWORT.CFG", ConfigurationText());
  fake.writeFile("BELLWORT.CAL", CallerListText(10));
  ProgramValues values;
  // These three get other values before the start, so the checks below pass only if StartMonitor
  // itself writes them.
  values.alertSwitch = false;
  values.selectedNode = "7";
  values.searchName = "OLD";
  ASSERT_TRUE(StartMonitor(fake.platform(), "  c:\\other\\usernet.dat", values));

  EXPECT_TRUE(values.alertSwitch);
  EXPECT_EQ(values.config.line(3), "C:\\OTHER\\USERNET.DAT");
  EXPECT_EQ(values.config.line(8), "C:\\BELLWORT.CAL");
  EXPECT_TRUE(values.callerSearchSwitch);
  for (int i = 0; i < 10; ++i) {
    const std::string name = "NAME " + std::to_string(i + 1);
    EXPECT_EQ(values.workingList[i], name);
    EXPECT_EQ(values.displayList[i], name);
  }
  EXPECT_EQ(values.selectedNode, "");
  EXPECT_EQ(values.searchName, " ");
  EXPECT_EQ(values.refreshInterval, 2);
  EXPECT_EQ(fake.speaker.bells(), 0);
}

TEST(StartUp, CallerSearchListCases) {
  struct Case {
    const char* what;
    std::string line8;
    std::optional<std::string> list;  // the file C:\BELLWORT.CAL, when there is one
    bool searchSwitch;
    int namesKept;  // entries filled from the file, the rest empty
  } cases[] = {
      {"ten names", "C:\\BELLWORT.CAL", CallerListText(10), true, 10},
      {"twelve lines: the first ten", "C:\\BELLWORT.CAL", CallerListText(12), true, 10},
      {"missing file", "C:\\BELLWORT.CAL", std::nullopt, false, 0},
      {"short file keeps what it holds", "C:\\BELLWORT.CAL", CallerListText(4), false, 4},
      {"empty file", "C:\\BELLWORT.CAL", "", false, 0},
      {"line 8 of 3 characters reads nothing", "C:\\", CallerListText(10), false, 0},
      {"empty line 8", "", CallerListText(10), false, 0},
      // Four characters are enough to be read: a name in the current directory.
      {"line 8 of 4 characters", "L.CA", CallerListText(10), true, 10},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.writeFile("BELLWORT.CFG", ConfigurationText({{8, c.line8}}));
    if (c.list) {
      fake.writeFile("BELLWORT.CAL", *c.list);
      fake.writeFile("L.CA", *c.list);
    }
    ProgramValues values;
    ASSERT_TRUE(StartMonitor(fake.platform(), "", values)) << c.what;
    EXPECT_EQ(values.callerSearchSwitch, c.searchSwitch) << c.what;
    for (int i = 0; i < 10; ++i) {
      // With four names kept, entries 0 to 3 must be NAME 1 to NAME 4 and entries 4 to 9 empty: a
      // short file is not rolled back.
      const std::string expected = i < c.namesKept ? "NAME " + std::to_string(i + 1) : "";
      EXPECT_EQ(values.workingList[i], expected) << c.what << " entry " << i + 1;
      EXPECT_EQ(values.displayList[i], expected) << c.what << " entry " << i + 1;
    }
    // A failing list is met by the general handling, which start-up then overrides anyway.
    EXPECT_EQ(values.selectedNode, "") << c.what;
    EXPECT_EQ(values.searchName, " ") << c.what;
    EXPECT_TRUE(values.alertSwitch) << c.what;
  }
}

// A short or empty file gives the same screen and single bell as a missing one, and the failure
// comes back as false, not as an exception.
TEST(StartUp, ConfigurationThatCannotBeReadShowsItsErrorScreen) {
  struct Case {
    const char* what;
    std::optional<std::string> file;
  } cases[] = {
      {"missing", std::nullopt},
      {"thirteen lines",
       ConfigurationText().substr(0, ConfigurationText().rfind("C:\\PCB\\PCBSTATS"))},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    if (c.file) fake.writeFile("BELLWORT.CFG", *c.file);
    fake.writeFile("BELLWORT.CAL", CallerListText(10));
    ProgramValues values;
    EXPECT_FALSE(StartMonitor(fake.platform(), "c:\\x.dat", values)) << c.what;
    const VideoMemory& video = fake.video();
    EXPECT_TRUE(testing::TextAt(video, 1, 27, "[ BELLWORT CONFIG ERROR ]", 78)) << c.what;
    EXPECT_TRUE(testing::TextAt(
        video, 3, 7, " BELLWORT.CFG File Not Found Please Create One And ReRun BELLWORT", 15))
        << c.what;
    EXPECT_EQ(video.cursorRow(), 6) << c.what;
    EXPECT_EQ(video.cursorColumn(), 1) << c.what;
    EXPECT_EQ(fake.speaker.bells(), 1) << c.what;
    // The list is never read when the configuration failed.
    EXPECT_EQ(values.workingList[0], "") << c.what;
  }
}

}  // namespace
}  // namespace bellwort
