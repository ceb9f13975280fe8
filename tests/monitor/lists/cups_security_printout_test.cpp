// The security level printout through a real CUPS scheduler in each situation it can meet
// (testkit/scheduler_situations.h), and the printer error screen's retry finding a scheduler
// that came up meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "monitor/lists/lists.h"
#include "platform/devices/linux_devices.h"
#include "testkit/fake_platform.h"
#include "testkit/scheduler_situations.h"
#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::PrivateCups;
using testing::SchedulerIn;
using testing::Situation;
using testing::TextAt;

// Lists a PWRD file of 80 lines (four full pages, then the end prompt) and prints it with F1
// on the given printer (the recording one when none). When the printer error screen waits,
// look sees it and then answer answers it. Returns what the recording printer got.
std::string PrintSecurityLevels(Printer* printer,
                                const std::function<void(const VideoMemory&)>& look,
                                Key answer = keys::Escape) {
  testing::FakePlatform fake;
  if (printer != nullptr) fake.usePrinter(*printer);
  std::string pwrd;
  for (int i = 1; i <= 80; ++i) pwrd += "," + std::to_string(i) + ",60,500,1\r\n";
  fake.writeFile("PCB/MAIN/PWRD", pwrd);
  ProgramValues values;
  values.config.line(10) = "C:\\PCB\\MAIN\\PWRD";
  for (int page = 0; page < 4; ++page) fake.keys.push(Key::Char(' '));
  fake.keys.push(keys::F(1));
  fake.keys.push(Action{[&] { look(fake.video()); }});
  fake.keys.push(answer);
  ShowSecurityLevels(fake.platform(), values);
  return fake.printer.output;
}

bool ShowsPrinterError(const VideoMemory& video) {
  return TextAt(video, 1, 31, "[ PRINTER ERROR ]", 78) &&
         TextAt(video, 3, 11, " Check And Make Sure Your Printer Is Online And Has Paper ", 15);
}

// The printout asks no state first: a queue that cannot print shows the printer error screen
// at its first line (a paused queue too, though it would hold the job), or at its end when the
// scheduler refuses the job whole; ESC gives the printout up and no job is left.
TEST(CupsSecurityPrintout, WhatTheSpoolerGetsAndWhatEachSituationShows) {
  const std::string expected = PrintSecurityLevels(nullptr, [](const VideoMemory&) {});
  for (const Situation situation : testing::kSituations) {
    SCOPED_TRACE(testing::SituationName(situation));
    SchedulerIn scheduler(situation);
    auto printer = MakePrinter(ReadPrinterSetting("cups:q"));
    bool looked = false;
    PrintSecurityLevels(printer.get(), [&](const VideoMemory& video) {
      looked = true;
      EXPECT_LT(scheduler.elapsed(), 10.0);
      EXPECT_TRUE(ShowsPrinterError(video)) << testing::ScreenDump(video);
    });
    // Printed, the list ends without the printer error screen.
    EXPECT_EQ(looked, situation != Situation::kReady);
    scheduler.release();
    PrivateCups& cups = scheduler.cups();
    if (situation == Situation::kReady) {
      const std::vector<PrivateCups::Job> jobs = cups.waitForPrinted(1);
      ASSERT_EQ(jobs.size(), 1u);
      EXPECT_EQ(jobs[0].name, "Bellwort Security Levels");
      EXPECT_EQ(jobs[0].bytes, expected);
    } else {
      EXPECT_TRUE(cups.printed().empty());
    }
    EXPECT_EQ(cups.unfinishedJobs(), 0);
  }
}

// auto finds no printer at the first try (the scheduler is not up yet): the printer error
// screen; the scheduler comes up meanwhile, and the key that prints again prints.
TEST(CupsSecurityPrintout, AutoPrintsOnTheRetryOnceTheSchedulerIsUp) {
  const std::string expected = PrintSecurityLevels(nullptr, [](const VideoMemory&) {});
  PrivateCups cups(PrivateCups::Options{.startNow = false});
  auto printer = MakeAutoPrinter({"/nonexistent/lp9"});
  bool looked = false;
  PrintSecurityLevels(
      printer.get(),
      [&](const VideoMemory& video) {
        looked = true;
        EXPECT_TRUE(ShowsPrinterError(video)) << testing::ScreenDump(video);
        cups.start();
      },
      Key::Char('p'));
  EXPECT_TRUE(looked);
  const std::vector<PrivateCups::Job> jobs = cups.waitForPrinted(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Bellwort Security Levels");
  EXPECT_EQ(jobs[0].bytes, expected);
}

}  // namespace
}  // namespace bellwort
