// The CUPS printer against a real scheduler of the test's own (testkit/private_cups.h).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/linux_devices.h"
#include "testkit/private_cups.h"

namespace bellwort {
namespace {

using testing::PrivateCups;
using Clock = std::chrono::steady_clock;

int Send(Printer& printer, const std::string& bytes) {
  return printer.write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::string EveryByte() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes + "\r\n";
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(CupsPrinter, EachPrintoutIsOneJobOfItsBytesNamedAfterIt) {
  PrivateCups cups;
  struct Printout {
    const char* setting;
    std::string name;      // as the program names it, in code page 437
    std::string expected;  // as the spooler lists it
    std::vector<std::string> blocks;
  } printouts[] = {
      {"cups:q",
       "Bellwort Node 3 Callers Log",
       "Bellwort Node 3 Callers Log",
       {EveryByte(), std::string(3000, 'x'), "end\r\n"}},
      {"cups:",
       "Bellwort User J\x8E"
       "RG",
       "Bellwort User J\xC3\x84RG",
       {"User statistics for J\x8ERG\r\n"}},
      {"cups:q", "Bellwort Security Levels", "Bellwort Security Levels", {"\r\n"}},
  };
  for (const Printout& p : printouts) {
    auto printer = MakePrinter(ReadPrinterSetting(p.setting));
    EXPECT_EQ(printer->status(), 0x90) << p.setting;
    printer->beginJob(p.name);
    for (const std::string& block : p.blocks) EXPECT_EQ(Send(*printer, block), 0) << p.name;
    EXPECT_EQ(printer->endJob(), 0) << p.name;
  }
  const std::vector<PrivateCups::Job> jobs = cups.waitForPrinted(3);
  ASSERT_EQ(jobs.size(), 3u);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    std::string bytes;
    for (const std::string& block : printouts[i].blocks) bytes += block;
    EXPECT_EQ(jobs[i].name, printouts[i].expected);
    EXPECT_EQ(jobs[i].bytes, bytes) << printouts[i].expected;
  }
  EXPECT_EQ(cups.unfinishedJobs(), 0);
}

// Every queue that cannot print now is not ready, and its first byte is refused, so that a
// printout that asks no status first (the security levels) fails too and no job is left.
TEST(CupsPrinter, AQueueThatCannotPrintIsNotReadyAndTakesNoJob) {
  struct Case {
    const char* what;
    const char* setting;
    const char* command;  // run against the scheduler first
    int error;
  } cases[] = {
      {"unknown queue", "cups:nosuch", nullptr, 21},
      {"paused queue", "cups:q", "cupsdisable q", 21},
      {"queue rejecting jobs", "cups:q", "cupsreject q", 21},
  };
  // As a user whose PATH lacks /usr/sbin, where cupsdisable and cupsreject lie.
  const char* path = std::getenv("PATH");
  const std::string savedPath = path != nullptr ? path : "";
  ::setenv("PATH", "/nonexistent", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrivateCups cups;
    if (c.command != nullptr) cups.run(c.command);
    auto printer = MakePrinter(ReadPrinterSetting(c.setting));
    EXPECT_NE(printer->status(), 0x90);
    printer->beginJob("Bellwort Security Levels");
    EXPECT_EQ(Send(*printer, "line\r\n"), c.error);
    printer->abandonJob();
    EXPECT_EQ(cups.unfinishedJobs(), 0);
    EXPECT_TRUE(cups.printed().empty());
  }
  ::setenv("PATH", savedPath.c_str(), 1);
}

// A scheduler that takes the connection and never answers (hung, stopped) holds the program
// a few seconds at most, whether asked for its state or sent a printout.
TEST(CupsPrinter, ASilentSchedulerIsNotReadyWithinSeconds) {
  PrivateCups cups;
  auto printer = MakePrinter(ReadPrinterSetting("cups:q"));
  ASSERT_EQ(printer->status(), 0x90);
  cups.freeze();
  Clock::time_point start = Clock::now();
  EXPECT_NE(printer->status(), 0x90);
  EXPECT_LT(SecondsSince(start), 10.0);

  start = Clock::now();
  printer->beginJob("Bellwort Security Levels");
  EXPECT_NE(Send(*printer, "line\r\n"), 0);
  printer->abandonJob();
  EXPECT_LT(SecondsSince(start), 10.0);

  // Running on, the scheduler first works off what reached it meanwhile.
  cups.thaw();
  start = Clock::now();
  while (printer->status() != 0x90 && SecondsSince(start) < 10.0) {
  }
  EXPECT_EQ(printer->status(), 0x90);
}

// A job that the scheduler refuses once it has it whole (larger than its request limit) is
// reported by the end of the printout and cancelled, never left held in the queue.
TEST(CupsPrinter, AJobRefusedAtItsEndIsReportedAndCancelled) {
  PrivateCups cups(PrivateCups::Options{.limitRequestBody = 2048});
  auto printer = MakePrinter(ReadPrinterSetting("cups:q"));
  ASSERT_EQ(printer->status(), 0x90);
  printer->beginJob("Bellwort Node 1 Callers Log");
  // The scheduler may refuse the job while its bytes go out or when they are done.
  int result = 0;
  for (int block = 0; block < 40 && result == 0; ++block) {
    result = Send(*printer, std::string(256, 'x'));
  }
  if (result == 0) result = printer->endJob();
  EXPECT_NE(result, 0);
  EXPECT_EQ(cups.unfinishedJobs(), 0);
  EXPECT_TRUE(cups.printed().empty());
}

// A scheduler that stops answering or dies part way fails the printout within seconds; the
// job it was given is cancelled, at the next contact when it could not be told at once, so it
// is never left held in the queue nor printed half.
TEST(CupsPrinter, ASchedulerLostPartWayFailsThePrintoutAndItsJobIsCancelled) {
  for (const bool dies : {false, true}) {
    SCOPED_TRACE(dies ? "killed" : "stopped");
    PrivateCups cups;
    auto printer = MakePrinter(ReadPrinterSetting("cups:q"));
    printer->beginJob("Bellwort Node 2 Chat");
    ASSERT_EQ(Send(*printer, "first part\r\n"), 0);
    if (dies) {
      cups.kill();
    } else {
      cups.freeze();
    }
    const Clock::time_point start = Clock::now();
    int result = 0;
    for (int block = 0; block < 200 && result == 0; ++block) {
      result = Send(*printer, std::string(1024, 'y'));
    }
    if (result == 0) result = printer->endJob();
    EXPECT_NE(result, 0);
    EXPECT_LT(SecondsSince(start), 15.0);
    if (dies) {
      cups.start();
    } else {
      cups.thaw();
    }
    EXPECT_EQ(printer->status(), 0x90);
    EXPECT_EQ(cups.unfinishedJobs(), 0);
    EXPECT_TRUE(cups.printed().empty());
  }
}

// A printout whose end the scheduler never confirmed (it stopped answering part way, or just
// before the end) is never printed once the scheduler runs on, neither in part nor whole,
// while the printout was told as failed: the job waits held until its last byte was taken,
// and one that failed is cancelled, at the next contact when it could not be at once.
TEST(CupsPrinter, APrintoutThatFailedIsNeverPrinted) {
  struct Case {
    const char* what;
    int blocks;       // of 64 KiB
    int freezeAfter;  // blocks sent before the scheduler stops
  } cases[] = {
      {"stopped part way", 512, 64},
      {"stopped before the end was confirmed", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrivateCups cups;
    auto printer = MakePrinter(ReadPrinterSetting("cups:q"));
    ASSERT_EQ(printer->status(), 0x90);
    printer->beginJob("Bellwort Node 1 Callers Log");
    const std::string block(64 * 1024, 'z');
    int result = 0;
    for (int sent = 0; sent < c.blocks && result == 0; ++sent) {
      if (sent == c.freezeAfter) cups.freeze();
      result = Send(*printer, block);
    }
    if (c.freezeAfter == c.blocks) cups.freeze();
    if (result == 0) result = printer->endJob();
    EXPECT_NE(result, 0);
    cups.thaw();
    // The scheduler works off what reached it before the printer next asks it anything;
    // then the next contact cancels what is left.
    const Clock::time_point start = Clock::now();
    while (SecondsSince(start) < 4.0 && cups.printed().empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    while (printer->status() != 0x90 && SecondsSince(start) < 20.0) {
    }
    while (cups.unfinishedJobs() > 0 && SecondsSince(start) < 30.0) {
      printer->status();
    }
    EXPECT_EQ(cups.unfinishedJobs(), 0);
    EXPECT_TRUE(cups.printed().empty())
        << "printed " << (cups.printed().empty() ? 0 : cups.printed()[0].bytes.size()) << " bytes";
  }
}

// auto that finds no printer asks again at the next status and printout: a scheduler that
// comes up after the first try is found on the retry.
TEST(CupsPrinter, AutoFindsASchedulerStartedAfterAFirstFailure) {
  PrivateCups cups(PrivateCups::Options{.startNow = false});
  auto printer = MakeAutoPrinter({"/nonexistent/lp9"});
  EXPECT_NE(printer->status(), 0x90);
  printer->beginJob("Bellwort Security Levels");
  EXPECT_NE(Send(*printer, "first try\r\n"), 0);
  printer->abandonJob();

  cups.start();
  printer->beginJob("Bellwort Security Levels");
  EXPECT_EQ(Send(*printer, "second try\r\n"), 0);
  EXPECT_EQ(printer->endJob(), 0);
  const std::vector<PrivateCups::Job> jobs = cups.waitForPrinted(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Bellwort Security Levels");
  EXPECT_EQ(jobs[0].bytes, "second try\r\n");
}

}  // namespace
}  // namespace bellwort
