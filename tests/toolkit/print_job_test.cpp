#include "toolkit/print_job.h"

#include <gtest/gtest.h>

#include "testkit/fake_platform.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::FakePlatform;

TEST(PrintJob, SendsLinesEndedByCrLfAsOneJob) {
  FakePlatform fake;
  {
    PrintJob job(fake.printer, "printout failed");
    job.line("first");
    job.line("");
    job.line("third ");
    EXPECT_EQ(fake.printer.jobs, 0);  // nothing submitted half way
  }
  EXPECT_EQ(fake.printer.output, "first\r\n\r\nthird \r\n");
  EXPECT_EQ(fake.printer.jobs, 1);
}

TEST(PrintJob, ARefusedLineFailsWithTheDosErrorAndStillEndsTheJob) {
  struct Case {
    const char* name;
    std::size_t failAfter;
    const char* sent;
  } cases[] = {
      {"first line refused", 0, ""},
      {"second line refused", 8, "line 1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    fake.printer.failAfter = c.failAfter;
    try {
      PrintJob job(fake.printer, "the printer gave up");
      job.line("line 1");
      job.line("line 2");
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.dosError(), 28);
      EXPECT_STREQ(failure.what(), "the printer gave up");
    }
    EXPECT_EQ(fake.printer.output, c.sent);
    EXPECT_EQ(fake.printer.jobs, 1);
  }
}

}  // namespace
}  // namespace bellwort
