// A new settings file that cannot be written: each editor says so, leaves nothing behind and
// does not go on to edit.
#include <gtest/gtest.h>

#include <functional>

#include "editor_test_support.h"
#include "findlst/findlst.h"
#include "keyloom/keyloom.h"
#include "setwell/setwell.h"
#include "testkit/fake_platform.h"
#include "testkit/file_size_limit.h"
#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::CharsAt;
using testing::FakePlatform;
using testing::ScreenDump;

// Each editor starts without its settings file and must end with status 1 and an error screen.
// KEYLOOM is given menu.def, but the target is MENU.DEF, the upper-case name it would create.
TEST(NewSettingsFile, AFailedCreationIsReportedAndLeavesNoFile) {
  struct Case {
    const char* name;
    std::function<int(Platform&)> run;
    const char* target;
    const char* heading;
    const char* summary;
  } cases[] = {
      {"SETWELL", [](Platform& p) { return RunSetwell(p); }, "BELLWORT.CFG",
       "[ SETWELL v1.1 Error ]", " BELLWORT.CFG Could Not Be Created "},
      {"KEYLOOM", [](Platform& p) { return RunKeyloom(p, "menu.def"); }, "MENU.DEF",
       "[ KEYLOOM v1.1 Error ]", " The Menu Definition File Could Not Be Created "},
      {"FINDLST", [](Platform& p) { return RunFindlst(p); }, "LIST.CAL", "[ FINDLST v1.0 Error ]",
       " The Caller Search List Could Not Be Made "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    if (std::string(c.name) == "FINDLST") {
      std::string config;
      for (int line = 1; line <= 14; ++line)
        config += (line == 8 ? "C:\\LIST.CAL" : "x") + std::string("\r\n");
      fake.writeFile("BELLWORT.CFG", config);
    }
    fake.keys.push(testing::Advance{2.0});  // the creation message's pause, should it come
    testing::PressAKeyForTheFailure(fake);
    int status = 0;
    {
      // The limit lasts just for this block: the config above is written before it, and it is gone
      // before the next case writes its files.
      testing::FileSizeLimit diskFull;
      status = c.run(fake.platform());
    }
    EXPECT_EQ(status, 1);
    testing::ExpectTheFailureWaitedForAKey(fake);
    const VideoMemory& video = fake.video();
    // Both texts are centred by integer division: the SETWELL heading has 22 characters, so it
    // starts in column (80 - 22) / 2 = 29.
    EXPECT_TRUE(
        CharsAt(video, 1, (80 - static_cast<int>(std::string(c.heading).size())) / 2, c.heading))
        << ScreenDump(video);
    EXPECT_TRUE(
        CharsAt(video, 3, (80 - static_cast<int>(std::string(c.summary).size())) / 2, c.summary));
    EXPECT_TRUE(CharsAt(video, 7, 1, std::string(" cannot write ")));
    EXPECT_FALSE(fake.fileExists(c.target));
    // Counting the entries of the root also catches a partial file under some other name; FINDLST
    // keeps its BELLWORT.CFG, hence 1.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fake.root()), {}),
              c.name == std::string("FINDLST") ? 1 : 0)
        << "a file left beside it";
  }
}

}  // namespace
}  // namespace bellwort
