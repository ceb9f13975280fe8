#include "monitor/state/reload.h"

#include <gtest/gtest.h>

#include "monitor/state/state_files.h"
#include "testkit/fake_platform.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::CallerListText;
using testing::ConfigurationText;
using testing::FakePlatform;

// The values of a running monitor: BELLWORT.CFG read with a command-line override of line 3,
// the list of line 8 read when line 8 names one (else the caller search is off, as start-up
// leaves it), and one name found and blanked.
ProgramValues Started(FakePlatform& fake, const std::string& configuration) {
  fake.writeFile("BELLWORT.CFG", configuration);
  fake.writeFile("BELLWORT.CAL", CallerListText(10));
  ProgramValues values;
  ReadConfiguration(fake.platform(), values.config);
  ApplyCommandLineOverride(values.config, "c:\\override.dat");
  if (NamesCallerSearchList(values.config)) {
    LoadCallerSearchList(fake.platform(), values);
  } else {
    values.callerSearchSwitch = false;
  }
  // Set last, because loading the list fills this entry. The display list keeps the name, so the
  // mark is in the working list alone.
  values.workingList[2] = " ";
  return values;
}

TEST(ReloadConfiguration, TakesTheFileAgainWithoutTheOverrideAndClearsFoundMarks) {
  FakePlatform fake;
  ProgramValues values = Started(fake, ConfigurationText());
  EXPECT_EQ(values.config.line(3), "C:\\OVERRIDE.DAT");

  fake.writeFile("BELLWORT.CFG", ConfigurationText({{5, "D:\\USERS"}, {8, "C:\\OTHER.CAL"}}));
  fake.writeFile("OTHER.CAL", CallerListText(10, "OTHER "));
  ReloadConfiguration(fake.platform(), values);
  EXPECT_EQ(values.config.line(3), "C:\\PCB\\USERNET.DAT");
  EXPECT_EQ(values.config.line(5), "D:\\USERS");
  EXPECT_EQ(values.workingList[2], "OTHER 3");
  EXPECT_EQ(values.displayList[9], "OTHER 10");
  EXPECT_TRUE(values.callerSearchSwitch);
}

TEST(ReloadConfiguration, Line8Cases) {
  struct Case {
    const char* what;
    bool switchBefore;
    std::string line8;
    bool switchAfter;
    std::string entry3;  // working list entry 3 afterwards (" " when found before)
  } cases[] = {
      {"on stays on", true, "C:\\BELLWORT.CAL", true, "NAME 3"},
      {"off stays off, though the list is read", false, "C:\\BELLWORT.CAL", false, "NAME 3"},
      {"3 characters switch it off", true, "C:\\", false, " "},
      {"empty line 8 switches it off", true, "", false, " "},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    ProgramValues values = Started(fake, ConfigurationText());
    values.callerSearchSwitch = c.switchBefore;
    fake.writeFile("BELLWORT.CFG", ConfigurationText({{8, c.line8}}));
    ReloadConfiguration(fake.platform(), values);
    EXPECT_EQ(values.callerSearchSwitch, c.switchAfter) << c.what;
    EXPECT_EQ(values.workingList[2], c.entry3) << c.what;
    EXPECT_EQ(values.displayList[2], "NAME 3") << c.what;
  }
}

TEST(ReloadConfiguration, FailuresAreRunTimeFailuresAndKeepWhatWasRead) {
  FakePlatform fake;
  ProgramValues values = Started(fake, ConfigurationText({{13, "C:\\OLD13"}, {14, "C:\\OLD14"}}));
  // The editor left a file of thirteen lines.
  std::string shortFile = ConfigurationText({{3, "C:\\NEW3"}, {13, "C:\\NEW13"}});
  shortFile = shortFile.substr(0, shortFile.rfind("C:\\PCB\\PCBSTATS"));
  fake.writeFile("BELLWORT.CFG", shortFile);
  EXPECT_THROW(ReloadConfiguration(fake.platform(), values), RuntimeFailure);
  EXPECT_EQ(values.config.line(3), "C:\\NEW3");
  EXPECT_EQ(values.config.line(13), "C:\\NEW13");
  EXPECT_EQ(values.config.line(14), "C:\\OLD14");
  // The list was not read again: the found mark stays.
  EXPECT_EQ(values.workingList[2], " ");

  std::filesystem::remove(fake.root() / "BELLWORT.CFG");
  EXPECT_THROW(ReloadConfiguration(fake.platform(), values), RuntimeFailure);

  fake.writeFile("BELLWORT.CFG", ConfigurationText({{8, "C:\\MISSING.CAL"}}));
  EXPECT_THROW(ReloadConfiguration(fake.platform(), values), RuntimeFailure);
  EXPECT_EQ(values.config.line(8), "C:\\MISSING.CAL");
}

TEST(ReloadCallerSearchList, ReadsLine8WhateverItsLength) {
  FakePlatform fake;
  // "A.C" is too short for start-up, which never reads it, but names a file all the same.
  ProgramValues values = Started(fake, ConfigurationText({{8, "A.C"}}));
  EXPECT_FALSE(values.callerSearchSwitch);
  EXPECT_EQ(values.displayList[0], "");
  fake.writeFile("A.C", CallerListText(10, "EDITED "));
  ReloadCallerSearchList(fake.platform(), values);
  EXPECT_EQ(values.workingList[2], "EDITED 3");
  EXPECT_EQ(values.displayList[0], "EDITED 1");
  EXPECT_FALSE(values.callerSearchSwitch);  // never switched back on
}

TEST(ReloadCallerSearchList, RestoresFoundNamesAndFailsOnAShortOrMissingList) {
  FakePlatform fake;
  ProgramValues values = Started(fake, ConfigurationText());
  fake.writeFile("BELLWORT.CAL", CallerListText(10, "NEW "));
  ReloadCallerSearchList(fake.platform(), values);
  EXPECT_EQ(values.workingList[2], "NEW 3");
  EXPECT_TRUE(values.callerSearchSwitch);

  fake.writeFile("BELLWORT.CAL", CallerListText(3, "SHORT "));
  EXPECT_THROW(ReloadCallerSearchList(fake.platform(), values), RuntimeFailure);
  // Entries are replaced as the lines are read: three names overwrite the first three, then the
  // failure leaves entry 4 from the list before.
  EXPECT_EQ(values.workingList[2], "SHORT 3");
  EXPECT_EQ(values.workingList[3], "NEW 4");

  std::filesystem::remove(fake.root() / "BELLWORT.CAL");
  EXPECT_THROW(ReloadCallerSearchList(fake.platform(), values), RuntimeFailure);
}

}  // namespace
}  // namespace bellwort
