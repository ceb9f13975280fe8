// The whole monitor program on the test platform: start-up, the node monitor, the commands
// of its results and the ends of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "monitor/core/main_loop.h"
#include "monitor/core/monitor_files.h"
#include "monitor/core/monitor_program.h"
#include "monitor/state/program_end.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::BlankFrom;
using testing::CallerListText;
using testing::CharsAt;
using testing::ConfigurationText;
using testing::FakePlatform;
using testing::NodeStatusFile;
using testing::TextAt;

// A board of nodes idle nodes at C:\PCB\USERNET.DAT with a list of ten names.
void WriteBoard(FakePlatform& fake, int nodes, const std::map<int, std::string>& callers = {}) {
  // These files must be in place before the program starts, since it reads the configuration at
  // start-up and finds the other two through it.
  fake.writeFile("BELLWORT.CFG", ConfigurationText());
  fake.writeFile("BELLWORT.CAL", CallerListText(10));
  fake.writeFile("PCB/USERNET.DAT", NodeStatusFile(nodes, callers));
}

// The node monitor is showing with node n selected (rows from 3, window from node 1).
::testing::AssertionResult NodeMonitorSelects(const VideoMemory& video, int node) {
  if (video.text(1, 15, 49) != "[ Bellwort v4.0 Node Monitoring Utility Program ]") {
    return ::testing::AssertionFailure() << "no node monitor\n" << testing::ScreenDump(video);
  }
  // Node 1 is on row 3, so node 12 is expected on row 14. The highlight has to cover all 78
  // columns inside the frame, and the formula holds only while the list has not scrolled.
  return testing::AttributeRun(video, 2 + node, 2, 78, 112);
}

// No file is written and no key is queued: the program has to end by itself without a wait.
TEST(MonitorProgram, UnreadableConfigurationEndsAtItsErrorScreen) {
  FakePlatform fake;
  EXPECT_EQ(RunMonitorProgram(fake.platform(), ""), exit_status::kConfigurationError);
  EXPECT_TRUE(TextAt(fake.video(), 1, 27, "[ BELLWORT CONFIG ERROR ]", 78));
  EXPECT_EQ(fake.video().cursorRow(), 6);
}

TEST(MonitorProgram, NodeStatusFileThatCannotBeOpenedEndsAtTheResultError) {
  struct Case {
    const char* what;
    std::string line3;
    std::string codeLine;
    bool hint;
  } cases[] = {
      {"missing file", "C:\\PCB\\USERNET.DAT", " Error Code # 258", false},
      {"missing directory", "C:\\NOWHERE\\USERNET.DAT", " Error Code # 259", false},
      {"drive that does not exist", "Q:\\PCB\\USERNET.DAT", " Error Code # 271", true},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.writeFile("BELLWORT.CFG", ConfigurationText({{3, c.line3}}));
    fake.writeFile("BELLWORT.CAL", CallerListText(10));
    // Any file in PCB makes the directory exist, so the first case lacks just the file (258) while
    // the second lacks the directory (259).
    fake.writeFile("PCB/USERS", "");
    EXPECT_EQ(RunMonitorProgram(fake.platform(), ""), exit_status::kResultError) << c.what;
    const VideoMemory& video = fake.video();
    EXPECT_TRUE(TextAt(video, 1, 31, "[ Bellwort Error ]", 78)) << c.what;
    EXPECT_TRUE(TextAt(video, 3, 32, c.codeLine, 11)) << c.what << "\n"
                                                      << testing::ScreenDump(video);
    if (c.hint) {
      EXPECT_TRUE(
          TextAt(video, 5, 12, "#271 Means A File Is Not Found. Check Your BELLWORT.CFG", 11));
    } else {
      EXPECT_TRUE(TextAt(video, 5, 2, std::string(78, ' '), 1)) << c.what;
    }
    EXPECT_TRUE(TextAt(video, 13, 1, "\xC8", 14)) << c.what;
    EXPECT_EQ(video.cursorRow(), 15) << c.what;
    EXPECT_EQ(fake.speaker.bells(), 1) << c.what;
  }
}

TEST(MonitorProgram, CommandLineNamesTheNodeStatusFile) {
  FakePlatform fake;
  // The configured path leads nowhere, so a node monitor on the screen proves that the command
  // line took its place. The lower-case path also has to find the upper-case file.
  fake.writeFile("BELLWORT.CFG", ConfigurationText({{3, "C:\\MISSING\\USERNET.DAT"}}));
  fake.writeFile("BELLWORT.CAL", CallerListText(10));
  fake.writeFile("PCB/OTHER.DAT", NodeStatusFile(3));
  bool shown = false;
  // The screen is looked at while the program waits for a key, because ESC clears it before the
  // program returns.
  fake.keys.push(Action{[&] { shown = NodeMonitorSelects(fake.video(), 1); }});
  fake.keys.push(keys::Escape);
  EXPECT_EQ(RunMonitorProgram(fake.platform(), "c:\\pcb\\other.dat"), 0);
  EXPECT_TRUE(shown);
  // ESC leaves a cleared screen.
  EXPECT_TRUE(testing::BlankFrom(fake.video(), 1, 1));
  EXPECT_EQ(fake.video().cursorRow(), 1);
}

TEST(MonitorProgram, EnterOnNode12RunsTheNetworkMonitorAndComesBackToNode12) {
  FakePlatform fake;
  WriteBoard(fake, 15);
  bool clearedWhileRunning = false;
  // Runs while NODE is active and checks row 1 and row 14, where the selected node 12 stood.
  fake.commands.onCommand = [&](const std::string&) {
    clearedWhileRunning =
        testing::BlankFrom(fake.video(), 1, 1) && testing::BlankFrom(fake.video(), 14, 1);
  };
  // Node 1 is selected at the start, so 11 steps down reach node 12.
  for (int i = 1; i < 12; ++i) fake.keys.push(keys::Down);
  fake.keys.push(keys::Enter);
  bool back = false;
  // The next key is asked for only after the command has ended, so this sees the redrawn node
  // monitor.
  fake.keys.push(Action{[&] { back = NodeMonitorSelects(fake.video(), 12); }});
  fake.keys.push(keys::Escape);
  EXPECT_EQ(RunMonitorProgram(fake.platform(), ""), 0);
  EXPECT_EQ(fake.commands.lines, std::vector<std::string>{"NODE 12 12"});
  EXPECT_TRUE(clearedWhileRunning);
  EXPECT_TRUE(back);
}

// Each case starts on node 3 after two steps down. Its keys must be exactly those the screens
// take: with one too few the screen would swallow the closing ESC, with one too many the node
// monitor would act on it.
TEST(MonitorProgram, HelpScreensReturnToTheSameNode) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
  } cases[] = {
      {"F1, any key", {keys::F(1), Key::Char('x')}},
      {"ALT F1, ESC", {keys::AltF(1), keys::Escape}},
      {"ALT F1, any key, PAGE UP, any key, any key",
       {keys::AltF(1), Key::Char('x'), keys::PageUp, Key::Char('y'), Key::Char('z')}},
      {"F4 twice", {keys::F(4), Key::Char('x'), keys::F(4), Key::Char('y')}},
      {"F9 with an empty entry", {keys::F(9), keys::Enter}},
      {"F7", {keys::F(7)}},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    WriteBoard(fake, 5);
    fake.keys.push(keys::Down);
    fake.keys.push(keys::Down);
    for (const Key& key : c.keys) fake.keys.push(key);
    bool back = false;
    fake.keys.push(Action{[&] { back = NodeMonitorSelects(fake.video(), 3); }});
    fake.keys.push(keys::Escape);
    EXPECT_EQ(RunMonitorProgram(fake.platform(), ""), 0) << c.what;
    EXPECT_TRUE(back) << c.what;
    EXPECT_TRUE(fake.keys.empty()) << c.what;
  }
}

TEST(MonitorProgram, F4ShowsTheAlertMessagesOnTheStatusLine) {
  FakePlatform fake;
  WriteBoard(fake, 5);
  // The status line is 78 columns wide from column 2: one blank, the message, then blanks to the
  // end.
  const auto statusLine = [](const std::string& message) {
    std::string line = " " + message;
    line.resize(78, ' ');
    return line;
  };
  std::vector<bool> shown;
  fake.keys.push(keys::F(4));
  fake.keys.push(Action{[&] {
    shown.push_back(TextAt(fake.video(), 24, 2,
                           statusLine("Alert is now off Press F4 to turn it on. Press Any Key"),
                           30));
    // The node monitor is still on the screen behind it.
    shown.push_back(NodeMonitorSelects(fake.video(), 1));
  }});
  fake.keys.push(Key::Char('x'));
  fake.keys.push(keys::F(4));
  fake.keys.push(Action{[&] {
    shown.push_back(TextAt(fake.video(), 24, 2,
                           statusLine("Alert is now on Press F4 to turn it off.  Press Any Key"),
                           30));
  }});
  fake.keys.push(Key::Char('x'));
  fake.keys.push(keys::Escape);
  EXPECT_EQ(RunMonitorProgram(fake.platform(), ""), 0);
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true})) << testing::ScreenDump(fake.video());
}

TEST(MonitorProgram, AResizeWhileF4WaitsDrawsTheScreenAndTheMessageAgain) {
  FakePlatform fake;
  WriteBoard(fake, 5, {{2, "JANE DOE"}});
  const std::string message = " Alert is now off Press F4 to turn it on. Press Any Key";
  fake.keys.push(keys::Down);
  fake.keys.push(keys::F(4));
  // The resize comes while F4 waits for its key, and the 0.2 seconds give the waiting program time
  // to notice it.
  fake.keys.push(Action{[&] { fake.display.setRows(40); }});
  fake.keys.push(testing::Advance{0.2});
  bool redrawn = false;
  fake.keys.push(Action{[&] {
    const VideoMemory& video = fake.video();
    // The message stands on the last row but one, so it moves from row 24 to 39 when the screen
    // grows to 40 rows. Rows 23 and 25 lay around the old status line and must be blank now.
    redrawn = TextAt(video, 39, 2, message + std::string(78 - message.size(), ' '), 30) &&
              CharsAt(video, 38, 31, "[ Status Window ]") &&
              CharsAt(video, 8, 33, "[ Esc to End ]") && CharsAt(video, 4, 33, " JANE DOE") &&
              NodeMonitorSelects(video, 2) && BlankFrom(video, 23, 1) && BlankFrom(video, 25, 1);
  }});
  fake.keys.push(Key::Char('x'));
  fake.keys.push(keys::Escape);
  EXPECT_EQ(RunMonitorProgram(fake.platform(), ""), 0);
  EXPECT_TRUE(redrawn) << testing::ScreenDump(fake.video(), 40);
}

// Watched callers: the search name typed at F9 and the list, with the caller search on or off.
TEST(MonitorProgram, F9WatchesForANameAndAFailureSwitchesTheListOff) {
  FakePlatform fake;
  WriteBoard(fake, 5);
  ProgramValues values;
  // Start-up and main loop are called separately here so that the values stay in reach after the
  // program has ended.
  ASSERT_TRUE(StartMonitor(fake.platform(), "", values));
  fake.keys.push(keys::F(9));
  fake.keys.type("SMITH\r");
  // SMITH JOHN logs on at node 4: the alert waits for a key.
  fake.keys.push(Action{[&] {
    fake.writeFile("PCB/USERNET.DAT", NodeStatusFile(5, {{4, "SMITH JOHN"}}));
  }});
  // Three seconds give the monitor time to read the changed file.
  fake.keys.push(testing::Advance{3});
  bool alerted = false;
  // SMITH is found in SMITH JOHN, so part of the name is enough. The alert names the search text
  // and not the caller.
  fake.keys.push(
      Action{[&] { alerted = fake.video().text(24, 3, 22) == "SMITH Found on Node: 4"; }});
  fake.keys.push(Key::Char('x'));
  // A command fails: the caller search is off, so NAME 2 on node 2 is never announced.
  fake.keys.push(keys::Enter);
  fake.commands.onCommand = [](const std::string&) {
    throw RuntimeFailure(dos_error::kFileNotFound, "no command processor");
  };
  bool recovered = false;
  std::size_t tonesAtRecovery = 0;
  fake.keys.push(Action{[&] {
    recovered = NodeMonitorSelects(fake.video(), 1);
    // Counts the tones so far; the SMITH alert has sounded by now, and NAME 2 from the list must
    // add none.
    tonesAtRecovery = fake.speaker.tones().size();
    fake.writeFile("PCB/USERNET.DAT", NodeStatusFile(5, {{2, "NAME 2"}, {4, "SMITH JOHN"}}));
  }});
  fake.keys.push(testing::Advance{5});
  fake.keys.push(keys::Escape);
  EXPECT_EQ(RunMainLoop(fake.platform(), values), 0);
  EXPECT_TRUE(alerted) << testing::ScreenDump(fake.video());
  EXPECT_TRUE(recovered);
  EXPECT_FALSE(values.callerSearchSwitch);
  EXPECT_EQ(values.searchName, " ");
  EXPECT_EQ(values.workingList[1], "NAME 2");  // never found
  // Without tones from the first alert the equality below would hold even on a silent speaker.
  EXPECT_GT(tonesAtRecovery, 0u);
  EXPECT_EQ(fake.speaker.tones().size(), tonesAtRecovery);
}

// A list that is missing, too short or named by too short a line is left out without stopping the
// program; F9 works from the typed name and needs no list.
TEST(MonitorProgram, CallerSearchListThatIsNotLoadedNeverAlertsButF9Still) {
  struct Case {
    const char* what;
    std::string line8;
    std::optional<std::string> list;
    bool listAlerts;
  } cases[] = {
      {"list loaded", "C:\\BELLWORT.CAL", CallerListText(10), true},
      {"list missing", "C:\\BELLWORT.CAL", std::nullopt, false},
      {"list short", "C:\\BELLWORT.CAL", CallerListText(4), false},
      {"line 8 of 3 characters", "C:\\", CallerListText(10), false},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.writeFile("BELLWORT.CFG", ConfigurationText({{8, c.line8}}));
    if (c.list) fake.writeFile("BELLWORT.CAL", *c.list);
    // NAME 2 is on node 2 from the start.
    fake.writeFile("PCB/USERNET.DAT", NodeStatusFile(5, {{2, "NAME 2"}}));
    std::size_t tonesAtStart = 0;
    // The first wait for a key comes with the alert already sounded if the list was loaded, since
    // NAME 2 is on line from the start.
    fake.keys.push(Action{[&] { tonesAtStart = fake.speaker.tones().size(); }});
    // The list's alert waits for a key of its own; in the other cases this key would go to the
    // node monitor.
    if (c.listAlerts) fake.keys.push(Key::Char('x'));
    fake.keys.push(keys::F(9));
    fake.keys.type("NAME 2\r");
    fake.keys.push(testing::Advance{3});
    bool searchAlerted = false;
    fake.keys.push(
        Action{[&] { searchAlerted = fake.video().text(24, 3, 23) == "NAME 2 Found on Node: 2"; }});
    fake.keys.push(Key::Char('x'));
    fake.keys.push(keys::Escape);
    EXPECT_EQ(RunMonitorProgram(fake.platform(), ""), 0) << c.what;
    EXPECT_EQ(tonesAtStart > 0, c.listAlerts) << c.what;
    EXPECT_TRUE(searchAlerted) << c.what << "\n" << testing::ScreenDump(fake.video());
    // In the first case tones have sounded before, so the count must grow for the typed name too.
    EXPECT_GT(fake.speaker.tones().size(), tonesAtStart) << c.what;
  }
}

TEST(MonitorProgram, EmptyNodeStatusFileEndsTheProgram) {
  FakePlatform fake;
  WriteBoard(fake, 5);
  fake.keys.push(Action{[&] { fake.writeFile("PCB/USERNET.DAT", ""); }});
  // No ESC is queued: the end must come from the monitor reading the emptied file.
  fake.keys.push(testing::Advance{3});
  EXPECT_EQ(RunMonitorProgram(fake.platform(), ""), 0);
  EXPECT_TRUE(testing::BlankFrom(fake.video(), 1, 1));
}

// Only the sysop's ESC and an empty node status file end with success; every other end has
// its own status, so a script around the monitor can tell what happened.
TEST(MonitorProgram, EveryEndHasItsOwnExitStatus) {
  struct Case {
    const char* what;
    std::function<void(FakePlatform&)> play;
    int status;
  } cases[] = {
      {"ESC", [](FakePlatform& fake) { fake.keys.push(keys::Escape); }, 0},
      {"empty node status file",
       [](FakePlatform& fake) {
         fake.keys.push(Action{[&fake] { fake.writeFile("PCB/USERNET.DAT", ""); }});
         fake.keys.push(testing::Advance{3});
       },
       0},
      {"configuration error",
       [](FakePlatform& fake) { std::filesystem::remove(fake.root() / "BELLWORT.CFG"); }, 2},
      {"result error",
       [](FakePlatform& fake) { std::filesystem::remove(fake.root() / "PCB/USERNET.DAT"); }, 3},
      {"lost connection",
       [](FakePlatform& fake) {
         fake.keys.push(testing::Advance{0.5});
         // The directory goes only after half a second of running, when the node monitor is
         // already up; a file missing from the start would be a result error with status 3.
         fake.keys.push(Action{[&fake] { std::filesystem::remove_all(fake.root() / "PCB"); }});
         fake.keys.push(testing::Advance{0.5});
       },
       4},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    WriteBoard(fake, 5);
    // Some cases queue keys and others remove files at once, so the complete board has to be
    // written first.
    c.play(fake);
    EXPECT_EQ(RunMonitorProgram(fake.platform(), ""), c.status) << c.what;
  }
  // None of the cases ends with status 1, so its value is checked by itself.
  EXPECT_EQ(exit_status::kCouldNotRun, 1);
}

}  // namespace
}  // namespace bellwort
