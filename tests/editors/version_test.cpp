// --version of each program names the version its own screens show, and the suite's.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "editor_test_support.h"
#include "findlst/findlst.h"
#include "keyloom/keyloom.h"
#include "setwell/setwell.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "toolkit/program_info.h"

namespace bellwort {
namespace {

using testing::FakePlatform;

// Runs the command through the shell and returns what it writes to standard output. If the pipe
// cannot be opened the result is empty, so the comparison fails instead of the test crashing.
std::string Output(const std::string& command) {
  std::string text;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    ::pclose(pipe);
  }
  return text;
}

TEST(Version, EachEditorPrintsTheVersionItsScreensShow) {
  // Each showAScreen must bring up a screen holding the version and return on its own, because the
  // screen is searched only after the call.
  struct Case {
    const char* program;
    const char* version;
    std::function<void(FakePlatform&)> showAScreen;
  } cases[] = {
      {"keyloom", kKeyloomVersion, [](FakePlatform& f) { RunKeyloom(f.platform(), ""); }},
      {"setwell", kSetwellVersion,
       [](FakePlatform& f) {
         f.writeFile("BELLWORT.CFG", "only one line\r\n");
         // The key has to be queued before the program runs, since the call below does not come
         // back until it has ended.
         testing::PressAKeyForTheFailure(f);
         RunSetwell(f.platform());
       }},
      {"findlst", kFindlstVersion,
       [](FakePlatform& f) {
         testing::PressAKeyForTheFailure(f);
         RunFindlst(f.platform());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    FakePlatform fake;
    c.showAScreen(fake);
    bool shown = false;
    for (int row = 1; row <= 3; ++row) {
      shown = shown || testing::RowText(fake.video(), row).find(c.version) != std::string::npos;
    }
    EXPECT_TRUE(shown) << testing::ScreenDump(fake.video());
    // The whole output is compared, so an extra line or a lost newline fails too.
    const std::string expected = std::string(c.version) + " (Bellwort " + BELLWORT_VERSION + ")\n";
    EXPECT_EQ(Output(std::string(BELLWORT_BINARY_DIR) + "/" + c.program + " --version"), expected);
  }
  EXPECT_EQ(Output(std::string(BELLWORT_BINARY_DIR) + "/bellwort --version"),
            std::string("Bellwort v4.0 (Bellwort ") + BELLWORT_VERSION + ")\n");
}

}  // namespace
}  // namespace bellwort
