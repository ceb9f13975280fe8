// Every printout of the monitor through a real CUPS scheduler of the test's own
// (testkit/private_cups.h): what the spooler gets, and the screens its failures show.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monitor/lists/lists.h"
#include "monitor/users/user_fixture.h"
#include "monitor/viewers/viewer_fixture.h"
#include "monitor/viewers/viewers.h"
#include "platform/linux_services.h"
#include "testkit/private_cups.h"
#include "testkit/screen_assert.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::PrivateCups;
using testing::ScreenDump;
using testing::TextAt;
using Clock = std::chrono::steady_clock;

constexpr char kNotReady[] = "Printer Is Either Offline Or Not On.";
constexpr char kPrinterError[] = "[ PRINTER ERROR ]";

// A PWRD file of count lines.
std::string SecurityLevels(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += "," + std::to_string(i) + ",60,500,1\r\n";
  return bytes;
}

// One printout of each kind, run on a board whose printer is the one given (or the
// recording one). look runs when the printout's screen waits for its key, and says what it
// shows; the key answers it.
struct Printout {
  const char* name;  // the job name the printout gives
  std::function<void(Printer*, const std::function<void(VideoMemory&)>&, Key)> run;
};

// What the recording printer got from the last printout run on it.
std::string& LastRecorded() {
  static std::string bytes;
  return bytes;
}

void RunNodeFile(bool chat, int node, Printer* printer,
                 const std::function<void(VideoMemory&)>& look, Key answer) {
  testing::ViewerBoard board;
  if (printer != nullptr) board.fake.usePrinter(*printer);
  board.values.selectedNode = std::to_string(node);
  if (chat) {
    board.writeChat(node, testing::ChatOf(node, 30));
  } else {
    board.writeLog(node, testing::LogOf(node, 100));
  }
  board.at([] {}, keys::F(2));
  board.at([&] { look(board.fake.video()); }, answer);
  board.press(keys::Escape);
  if (chat) {
    ViewChatFile(board.fake.platform(), board.values);
  } else {
    ViewCallerLog(board.fake.platform(), board.values);
  }
  if (printer == nullptr) board.fake.printer.output.swap(LastRecorded());
}

void RunUser(Printer* printer, const std::function<void(VideoMemory&)>& look, Key answer) {
  testing::Board board(10);
  if (printer != nullptr) board.fake.usePrinter(*printer);
  board.press(keys::F(4));
  board.check([&] { look(board.video()); });
  board.press(answer);
  board.press(keys::Escape);
  board.f10("USER 5");
  if (printer == nullptr) board.fake.printer.output.swap(LastRecorded());
}

void RunSecurityLevels(Printer* printer, const std::function<void(VideoMemory&)>& look,
                       Key answer) {
  testing::FakePlatform fake;
  if (printer != nullptr) fake.usePrinter(*printer);
  fake.writeFile("PCB/MAIN/PWRD", SecurityLevels(80));
  ProgramValues values;
  values.config.line(10) = "C:\\PCB\\MAIN\\PWRD";
  // The list of 80 lines: four full pages, then the end prompt, where F1 prints.
  for (int page = 0; page < 4; ++page) fake.keys.push(Key::Char(' '));
  fake.keys.push(keys::F(1));
  fake.keys.push(Action{[&] { look(fake.video()); }});
  fake.keys.push(answer);
  ShowSecurityLevels(fake.platform(), values);
  if (printer == nullptr) fake.printer.output.swap(LastRecorded());
}

const std::vector<Printout>& Printouts() {
  static const std::vector<Printout> printouts = {
      {"Bellwort Node 3 Callers Log",
       [](Printer* p, const auto& look, Key k) { RunNodeFile(false, 3, p, look, k); }},
      {"Bellwort Node 2 Chat",
       [](Printer* p, const auto& look, Key k) { RunNodeFile(true, 2, p, look, k); }},
      {"Bellwort User USER 5", RunUser},
      {"Bellwort Security Levels", RunSecurityLevels},
  };
  return printouts;
}

TEST(CupsPrintouts, EachIsOneJobOfTheBytesAFileGetsNamedAfterIt) {
  PrivateCups cups;
  auto printer = MakePrinter("cups:q");
  std::vector<std::string> expected;
  for (const Printout& printout : Printouts()) {
    SCOPED_TRACE(printout.name);
    printout.run(
        nullptr, [](VideoMemory&) {}, Key::Char(' '));
    expected.push_back(LastRecorded());
    ASSERT_FALSE(expected.back().empty());
    printout.run(
        printer.get(),
        [&](VideoMemory& video) {
          EXPECT_FALSE(TextAt(video, 3, 2, kNotReady, 11)) << ScreenDump(video);
          EXPECT_FALSE(TextAt(video, 1, 31, kPrinterError, 78)) << ScreenDump(video);
        },
        Key::Char(' '));
  }
  const std::vector<PrivateCups::Job> jobs = cups.waitForPrinted(Printouts().size());
  ASSERT_EQ(jobs.size(), Printouts().size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    EXPECT_EQ(jobs[i].name, Printouts()[i].name);
    EXPECT_EQ(jobs[i].bytes, expected[i]) << Printouts()[i].name;
  }
  EXPECT_EQ(cups.unfinishedJobs(), 0);
}

// What each printout shows for a printer that cannot print: the caller log and chat print
// and the user printout ask first and say it is not ready; the security levels, which ask
// nothing first, show the printer error screen; ESC there gives the printout up.
void ExpectNotReadyScreens(Printer& printer, double withinSeconds) {
  for (const Printout& printout : Printouts()) {
    SCOPED_TRACE(printout.name);
    const Clock::time_point start = Clock::now();
    bool looked = false;
    const bool security = std::string(printout.name) == "Bellwort Security Levels";
    printout.run(
        &printer,
        [&](VideoMemory& video) {
          looked = true;
          EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), withinSeconds);
          if (security) {
            EXPECT_TRUE(TextAt(video, 1, 31, kPrinterError, 78)) << ScreenDump(video);
          } else {
            EXPECT_TRUE(TextAt(video, 3, 2, kNotReady, 11)) << ScreenDump(video);
          }
        },
        security ? keys::Escape : Key::Char(' '));
    EXPECT_TRUE(looked);
  }
}

TEST(CupsPrintouts, AStoppedSchedulerShowsEachPrinterScreenWithinTenSeconds) {
  PrivateCups cups;
  auto printer = MakePrinter("cups:q");
  cups.freeze();
  ExpectNotReadyScreens(*printer, 10.0);
  cups.thaw();
  EXPECT_EQ(cups.unfinishedJobs(), 0);
  EXPECT_TRUE(cups.printed().empty());
}

TEST(CupsPrintouts, APausedQueueShowsEachPrinterScreenAndTakesNoJob) {
  PrivateCups cups;
  cups.run("cupsdisable q");
  auto printer = MakePrinter("cups:q");
  ExpectNotReadyScreens(*printer, 10.0);
  EXPECT_EQ(cups.unfinishedJobs(), 0);
  EXPECT_TRUE(cups.printed().empty());
}

// A scheduler that refuses a printout larger than it takes: each printout shows its failure
// screen, and no job is left held in the queue.
TEST(CupsPrintouts, AJobTheSchedulerRefusesShowsTheFailureScreenAndLeavesNoJob) {
  PrivateCups cups(PrivateCups::Options{.limitRequestBody = 1024});
  auto printer = MakePrinter("cups:q");
  for (const Printout& printout : Printouts()) {
    SCOPED_TRACE(printout.name);
    const std::string kind = printout.name;
    bool looked = false;
    printout.run(
        printer.get(),
        [&](VideoMemory& video) {
          looked = true;
          if (kind == "Bellwort Security Levels") {
            EXPECT_TRUE(TextAt(video, 1, 31, kPrinterError, 78)) << ScreenDump(video);
          } else if (kind == "Bellwort User USER 5") {
            EXPECT_TRUE(TextAt(video, 3, 2, kNotReady, 11)) << ScreenDump(video);
          } else {
            EXPECT_TRUE(
                TextAt(video, 3, 2, "Printer Is Either Out Of Paper Or Is Offline.  Error #29", 11))
                << ScreenDump(video);
          }
        },
        kind == "Bellwort Security Levels" ? keys::Escape : Key::Char(' '));
    EXPECT_TRUE(looked);
    EXPECT_EQ(cups.unfinishedJobs(), 0);
  }
  EXPECT_TRUE(cups.printed().empty());
}

// auto finding no printer at the first try: the printer error screen; the scheduler comes up
// meanwhile, and the key that prints again prints.
TEST(CupsPrintouts, AutoPrintsOnTheRetryOnceTheSchedulerIsUp) {
  PrivateCups cups(PrivateCups::Options{.startNow = false});
  auto printer = MakeAutoPrinter({"/nonexistent/lp9"});
  RunSecurityLevels(
      nullptr, [](VideoMemory&) {}, Key::Char(' '));
  const std::string expected = LastRecorded();

  testing::FakePlatform fake;
  fake.usePrinter(*printer);
  fake.writeFile("PCB/MAIN/PWRD", SecurityLevels(80));
  ProgramValues values;
  values.config.line(10) = "C:\\PCB\\MAIN\\PWRD";
  for (int page = 0; page < 4; ++page) fake.keys.push(Key::Char(' '));
  fake.keys.push(keys::F(1));
  fake.keys.push(Action{[&] {
    EXPECT_TRUE(TextAt(fake.video(), 1, 31, kPrinterError, 78)) << ScreenDump(fake.video());
    cups.start();
  }});
  fake.keys.push(Key::Char('p'));  // print again
  ShowSecurityLevels(fake.platform(), values);
  EXPECT_TRUE(fake.keys.empty());
  const std::vector<PrivateCups::Job> jobs = cups.waitForPrinted(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Bellwort Security Levels");
  EXPECT_EQ(jobs[0].bytes, expected);
}

}  // namespace
}  // namespace bellwort
