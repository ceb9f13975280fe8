/*
 * Runs the node monitor's key commands one at a time against a fake platform and checks the
 * screen, the program values and the keys or command lines left behind. Keys are queued before the
 * call, since a command reads them while it runs. An Action in that queue inspects the screen at
 * the moment its turn comes, which is how a screen that is gone by the time the command returns
 * can still be checked. Commands that start another program are watched through the fake's
 * recorded lines and its onCommand hook.
 */
#include "monitor/core/key_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::FakePlatform;
using testing::TextAt;

TEST(AlertSwitch, F4TwiceTurnsAlertsOffThenOnAndWaitsForAKeyEachTime) {
  FakePlatform fake;
  ProgramValues values;
  // Each call uses up one key: 'a' ends the first wait and F4 the second, so the counts left are 2
  // and then 1. F4 pressed during a wait is swallowed and does not switch again, or the second
  // call would not end with alerts on.
  fake.keys.push(Key::Char('a'));
  fake.keys.push(keys::F(4));
  fake.keys.push(keys::Escape);

  ToggleAlertSwitch(fake.platform(), values);
  EXPECT_FALSE(values.alertSwitch);
  EXPECT_EQ(fake.keys.remaining(), 2u);

  ToggleAlertSwitch(fake.platform(), values);
  EXPECT_TRUE(values.alertSwitch);
  EXPECT_EQ(fake.keys.remaining(), 1u);
}

TEST(DosShell, ClearsShowsTheReminderInBrightWhiteAndRunsTheShell) {
  FakePlatform fake;
  // Old text well below the reminder makes the later check of row 10 prove that the screen was
  // cleared.
  PrintAt(fake.video(), "old screen", 0, 10, 10, 78);
  RunDosShell(fake.platform());
  const VideoMemory& video = fake.video();
  EXPECT_EQ(fake.commands.shells, 1);
  EXPECT_TRUE(fake.commands.lines.empty());
  EXPECT_TRUE(TextAt(video, 1, 1, "Dos Shell - Type EXIT To Return To Bellwort", 15));
  // The reminder is 43 characters long and fills columns 1 to 43, so the blank part has to start
  // at column 44.
  EXPECT_TRUE(testing::BlankFrom(video, 1, 44));
  EXPECT_TRUE(testing::BlankFrom(video, 10, 1)) << testing::ScreenDump(video);
  // The shell's output follows on the next line, in the same colour.
  EXPECT_EQ(video.cursorRow(), 2);
  EXPECT_EQ(video.cursorColumn(), 1);
  EXPECT_EQ(video.textAttribute(), 15);
}

TEST(CallerSearch, ScreenAndEntry) {
  struct Case {
    const char* what;
    std::string typed;
    // An entry with nothing in it is stored as one blank, not as an empty string.
    std::string searchName;
  } cases[] = {
      {"empty entry watches for nobody", "\r", " "},
      {"a name", "SMITH\r", "SMITH"},
      {"blanks only", "   \r", " "},
      {"leading and trailing blanks removed", "  SMITH  \r", "SMITH"},
      {"quoted name keeps its comma", "\"SMITH, JOHN\"\r", "SMITH, JOHN"},
      {"a comma outside quotes is refused once", "SMITH, JOHN\rJONES\r", "JONES"},
      {"letters keep their case", "smith\r", "smith"},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    ProgramValues values;
    // A name set beforehand shows that the single blank in the empty cases comes from the call and
    // not from the starting value.
    values.searchName = "EARLIER";
    bool checked = false;
    // Queued ahead of the typed name, so it sees the entry screen before anything has been echoed.
    fake.keys.push(Action{[&] {
      const VideoMemory& video = fake.video();
      EXPECT_TRUE(TextAt(video, 1, 1, "\xC9", 14));
      EXPECT_TRUE(TextAt(video, 1, 31, "[ Caller Search ]", 78));
      EXPECT_TRUE(TextAt(video, 1, 80, "\xBB", 14));
      EXPECT_TRUE(TextAt(video, 2, 1, "\xBA", 14));
      EXPECT_TRUE(TextAt(video, 2, 2, "Enter Caller Name: ", 11));
      EXPECT_TRUE(TextAt(video, 2, 21, std::string(59, ' '), 1));
      EXPECT_TRUE(TextAt(video, 2, 80, "\xBA", 14));
      EXPECT_TRUE(TextAt(video, 3, 1, "\xC8", 14));
      EXPECT_TRUE(TextAt(video, 3, 80, "\xBC", 14));
      EXPECT_TRUE(testing::BlankFrom(video, 4, 1));
      EXPECT_EQ(video.cursorRow(), 2);
      // The prompt is 19 characters from column 2 and ends at column 20. The cursor stands on its
      // trailing blank, so the first typed letter replaces that blank.
      EXPECT_EQ(video.cursorColumn(), 20);
      EXPECT_EQ(video.textAttribute(), 15);
      checked = true;
    }});
    fake.keys.type(c.typed);
    EnterCallerSearch(fake.platform(), values);
    EXPECT_TRUE(checked) << c.what;
    EXPECT_EQ(values.searchName, c.searchName) << c.what;
    // In the comma case this proves that the refused line and the second one were both read.
    EXPECT_TRUE(fake.keys.empty()) << c.what;
  }
}

TEST(CallerSearch, TypedNameEchoesInBrightWhiteAtColumn20) {
  FakePlatform fake;
  ProgramValues values;
  fake.keys.type("SMITH");
  fake.keys.push(Action{[&] { EXPECT_TRUE(TextAt(fake.video(), 2, 20, "SMITH", 15)); }});
  fake.keys.type("\r");
  EnterCallerSearch(fake.platform(), values);
  EXPECT_EQ(values.searchName, "SMITH");
}

TEST(CallerSearch, RefusedLineShowsRedoFromStartOnTheNextLine) {
  FakePlatform fake;
  ProgramValues values;
  fake.keys.type("A,B\r");
  // Row 3 holds the bottom border of the entry box, so the message overwrites the start of that
  // border.
  fake.keys.push(Action{[&] { EXPECT_TRUE(TextAt(fake.video(), 3, 1, "Redo from start", 15)); }});
  fake.keys.type("\r");
  EnterCallerSearch(fake.platform(), values);
  EXPECT_EQ(values.searchName, " ");
}

TEST(NetworkMonitor, RunsNodeTwiceBetweenTwoClearedScreens) {
  struct Case {
    std::string selected;
    std::string line;
  } cases[] = {{"12", "NODE 12 12"}, {"5", "NODE 5 5"}, {"1", "NODE 1 1"}};
  for (const Case& c : cases) {
    FakePlatform fake;
    ProgramValues values;
    values.selectedNode = c.selected;
    PrintAt(fake.video(), "node monitor", 0, 5, 5, 11);
    bool clearedBefore = false;
    // Runs in place of the command, between the two clearings, so it can look at the first and
    // leave text behind for the second.
    fake.commands.onCommand = [&](const std::string&) {
      clearedBefore =
          testing::BlankFrom(fake.video(), 1, 1) && testing::BlankFrom(fake.video(), 5, 1);
      // What the command leaves on the screen is cleared afterwards.
      PrintAt(fake.video(), "network monitor output", 0, 8, 1, 7);
    };
    RunNetworkMonitor(fake.platform(), values);
    EXPECT_EQ(fake.commands.lines, std::vector<std::string>{c.line});
    // Nothing holds the screen after it, so a command that did not run is told; it only
    // writes output.
    ASSERT_EQ(fake.commands.received.size(), 1u);
    EXPECT_TRUE(fake.commands.received[0].noKeyAfter()) << c.line;
    EXPECT_TRUE(fake.commands.received[0].outputOnly()) << c.line;
    EXPECT_TRUE(clearedBefore) << c.line;
    EXPECT_TRUE(testing::BlankFrom(fake.video(), 8, 1)) << c.line;
    EXPECT_EQ(values.selectedNode, c.selected);
  }
}

}  // namespace
}  // namespace bellwort
