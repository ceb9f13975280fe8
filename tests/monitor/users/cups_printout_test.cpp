// The user statistics printout through a real CUPS scheduler in each situation it can meet
// (testkit/scheduler_situations.h): what the spooler gets, and what the printing box says.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "monitor/users/user_fixture.h"
#include "platform/devices/linux_devices.h"
#include "testkit/scheduler_situations.h"
#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::PrivateCups;
using testing::SchedulerIn;
using testing::Situation;
using testing::TextAt;

// Prints USER 5 from the user statistics screen on the given printer (the recording one when
// none); look sees the screen when it next waits. Returns what the recording printer got.
std::string PrintUser(Printer* printer, const std::function<void(const VideoMemory&)>& look) {
  testing::Board board(10);
  if (printer != nullptr) board.fake.usePrinter(*printer);
  board.press(keys::F(4));
  board.check([&] { look(board.video()); });
  board.press(Key::Char(' '));
  board.press(keys::Escape);
  board.f10("USER 5");
  return board.fake.printer.output;
}

TEST(CupsUserPrintout, WhatTheSpoolerGetsAndWhatEachSituationShows) {
  const std::string expected = PrintUser(nullptr, [](const VideoMemory&) {});
  for (const Situation situation : testing::kSituations) {
    SCOPED_TRACE(testing::SituationName(situation));
    SchedulerIn scheduler(situation);
    auto printer = MakePrinter(ReadPrinterSetting("cups:q"));
    bool looked = false;
    PrintUser(printer.get(), [&](const VideoMemory& video) {
      looked = true;
      EXPECT_LT(scheduler.elapsed(), 10.0);
      // Printed, the statistics come back at once; a printer that took nothing says so.
      const bool printed = situation == Situation::kReady;
      EXPECT_EQ(TextAt(video, 1, 30, "[ User Statistics ]", 78), printed)
          << testing::ScreenDump(video);
      EXPECT_EQ(TextAt(video, 3, 2, "Printer Is Either Offline Or Not On.", 11), !printed);
    });
    EXPECT_TRUE(looked);
    scheduler.release();
    PrivateCups& cups = scheduler.cups();
    if (situation == Situation::kReady) {
      const std::vector<PrivateCups::Job> jobs = cups.waitForPrinted(1);
      ASSERT_EQ(jobs.size(), 1u);
      EXPECT_EQ(jobs[0].name, "Bellwort User USER 5");
      EXPECT_EQ(jobs[0].bytes, expected);
    } else {
      EXPECT_TRUE(cups.printed().empty());
    }
    EXPECT_EQ(cups.unfinishedJobs(), 0);
  }
}

}  // namespace
}  // namespace bellwort
