#include "toolkit/print_job.h"

#include <gtest/gtest.h>

#include <optional>

#include "testkit/fake_platform.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::FakePlatform;

// Every way a printout can go: each ends the printer's job once, named, or gives it up once,
// and only a printout that the printer took whole passes without a failure.
TEST(PrintJob, EndsOrGivesUpItsNamedJobOnce) {
  struct Case {
    const char* name;
    std::optional<std::size_t> failAfter;  // bytes the printer takes before refusing
    int endError;
    bool finish;
    const char* sent;
    int failure;  // the DOS error thrown, 0 for none
    int ended;
    int abandoned;
  } cases[] = {
      {"taken whole", {}, 0, true, "first\r\n\r\nthird \r\n", 0, 1, 0},
      {"left before its end", {}, 0, false, "first\r\n\r\nthird \r\n", 0, 0, 1},
      {"first line refused", 0, 0, true, "", 28, 0, 1},
      {"second line refused", 7, 0, true, "first\r\n", 28, 0, 1},
      {"refused at its end", {}, 29, true, "first\r\n\r\nthird \r\n", 29, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    fake.printer.failAfter = c.failAfter;
    fake.printer.endError = c.endError;
    int thrown = 0;
    try {
      PrintJob job(fake.printer, "Bellwort Test", "the printer gave up");
      job.line("first");
      job.line("");
      job.line("third ");
      EXPECT_EQ(fake.printer.jobs, 0);  // nothing submitted half way
      EXPECT_EQ(job.linesSent(), 3);
      if (c.finish) job.finish();
    } catch (const RuntimeFailure& failure) {
      thrown = failure.dosError();
      EXPECT_STREQ(failure.what(), "the printer gave up");
    }
    EXPECT_EQ(thrown, c.failure);
    EXPECT_EQ(fake.printer.output, c.sent);
    EXPECT_EQ(fake.printer.jobNames, std::vector<std::string>{"Bellwort Test"});
    EXPECT_EQ(fake.printer.jobs, c.ended);
    EXPECT_EQ(fake.printer.abandoned, c.abandoned);
  }
}

}  // namespace
}  // namespace bellwort
