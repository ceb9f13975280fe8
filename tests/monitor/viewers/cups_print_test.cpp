// The caller log and chat file print through a real CUPS scheduler in each situation it can
// meet (testkit/scheduler_situations.h): what the spooler gets, and what the screen says.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "monitor/viewers/viewers.h"
#include "platform/devices/linux_devices.h"
#include "testkit/scheduler_situations.h"
#include "viewer_fixture.h"

namespace bellwort {
namespace {

using testing::PrivateCups;
using testing::SchedulerIn;
using testing::Situation;
using testing::TextAt;

struct NodeFile {
  bool chat;
  int node;
  const char* job;
  const char* printed;
};
constexpr NodeFile kNodeFiles[] = {
    {false, 3, "Bellwort Node 3 Callers Log", "Node #3 Callers Log Has Been Printed"},
    {true, 2, "Bellwort Node 2 Chat", "Node #2 Chat File Has Been Printed"},
};

// Prints the node's file from its viewer on the given printer (the recording one when none);
// look sees the print screen when it waits. Returns what the recording printer got.
std::string PrintNodeFile(const NodeFile& file, Printer* printer,
                          const std::function<void(const VideoMemory&)>& look) {
  testing::ViewerBoard board;
  if (printer != nullptr) board.fake.usePrinter(*printer);
  board.values.selectedNode = std::to_string(file.node);
  if (file.chat) {
    board.writeChat(file.node, testing::ChatOf(file.node, 30));
  } else {
    board.writeLog(file.node, testing::LogOf(file.node, 100));
  }
  board.at([] {}, keys::F(2));
  board.at([&] { look(board.fake.video()); }, Key::Char(' '));
  board.press(keys::Escape);
  if (file.chat) {
    ViewChatFile(board.fake.platform(), board.values);
  } else {
    ViewCallerLog(board.fake.platform(), board.values);
  }
  EXPECT_TRUE(board.fake.keys.empty());
  return board.fake.printer.output;
}

TEST(CupsNodeFilePrint, WhatTheSpoolerGetsAndWhatEachSituationShows) {
  for (const Situation situation : testing::kSituations) {
    for (const NodeFile& file : kNodeFiles) {
      SCOPED_TRACE(std::string(testing::SituationName(situation)) + ", " + file.job);
      const std::string expected = PrintNodeFile(file, nullptr, [](const VideoMemory&) {});
      SchedulerIn scheduler(situation);
      auto printer = MakePrinter(ReadPrinterSetting("cups:q"));
      bool looked = false;
      PrintNodeFile(file, printer.get(), [&](const VideoMemory& video) {
        looked = true;
        EXPECT_LT(scheduler.elapsed(), 10.0);
        const char* message = file.printed;
        if (situation == Situation::kStopped || situation == Situation::kPaused) {
          message = "Printer Is Either Offline Or Not On.";
        } else if (situation == Situation::kJobTooLarge) {
          message = "Printer Is Either Out Of Paper Or Is Offline.  Error #29";
        }
        EXPECT_TRUE(TextAt(video, 3, 2, message, 11)) << testing::ScreenDump(video);
      });
      EXPECT_TRUE(looked);
      scheduler.release();
      PrivateCups& cups = scheduler.cups();
      if (situation == Situation::kReady) {
        const std::vector<PrivateCups::Job> jobs = cups.waitForPrinted(1);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].name, file.job);
        EXPECT_EQ(jobs[0].bytes, expected);
      } else {
        EXPECT_TRUE(cups.printed().empty());
      }
      EXPECT_EQ(cups.unfinishedJobs(), 0);
    }
  }
}

}  // namespace
}  // namespace bellwort
