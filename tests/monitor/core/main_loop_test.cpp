/*
 * Feeds result codes to RunCommandForResult and checks what comes back: an exit status when the
 * program is to end, or nullopt when the node monitor should go on. Unknown results must draw the
 * error screen, known ones must run their command, and failures thrown inside a command must be
 * turned into changed program values. One ProgramValues object carries the state between calls, so
 * several tests run commands in sequence on it. The failures are thrown from the fake's onCommand
 * hook, which stands where the real command would run.
 */
#include "monitor/core/main_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "monitor/state/program_end.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "testkit/text_files.h"
#include "toolkit/failure.h"

namespace bellwort {
namespace {

using testing::FakePlatform;
using testing::TextAt;

// The result error screen, row by row: frame rows 1 to 13, the texts centred with halves
// going to the even column, cursor at row 15.
void ExpectResultErrorFrame(const VideoMemory& video) {
  EXPECT_TRUE(TextAt(video, 1, 1, "\xC9" + std::string(29, '\xCD'), 14));
  // The title is 18 characters, so (80 - 18) / 2 = 31 is its column and it ends at 48. The bars
  // resume at 49 and the corner lands on column 80.
  EXPECT_TRUE(TextAt(video, 1, 31, "[ Bellwort Error ]", 78)) << testing::ScreenDump(video);
  EXPECT_TRUE(TextAt(video, 1, 49, std::string(31, '\xCD') + "\xBB", 14));
  for (int row = 2; row <= 12; ++row) {
    EXPECT_TRUE(TextAt(video, row, 1, "\xBA", 14)) << row;
    EXPECT_TRUE(TextAt(video, row, 80, "\xBA", 14)) << row;
  }
  EXPECT_TRUE(TextAt(video, 13, 1, "\xC8" + std::string(78, '\xCD') + "\xBC", 14));
  EXPECT_TRUE(testing::BlankFrom(video, 14, 1));
  EXPECT_EQ(video.cursorRow(), 15);
  EXPECT_EQ(video.cursorColumn(), 1);
}

TEST(ResultError, Code258CellForCell) {
  FakePlatform fake;
  ProgramValues values;
  // Text on row 20, below the frame, shows that the error screen clears what was there before
  // instead of drawing over it.
  PrintAt(fake.video(), "left over", 0, 20, 1, 11);
  EXPECT_EQ(RunCommandForResult(fake.platform(), values, 258), exit_status::kResultError);
  const VideoMemory& video = fake.video();
  ExpectResultErrorFrame(video);
  EXPECT_TRUE(TextAt(video, 2, 2, std::string(78, ' '), 1));
  EXPECT_TRUE(TextAt(video, 3, 2, std::string(30, ' '), 1));
  // The text is 17 characters with its leading blank, which belongs to it and has its colour, 11.
  // It covers columns 32 to 48, leaving 30 blanks before it and 31 after it inside the frame.
  EXPECT_TRUE(TextAt(video, 3, 32, " Error Code # 258", 11));
  EXPECT_TRUE(TextAt(video, 3, 49, std::string(31, ' '), 1));
  // Row 5 is among these: code 258 gets no hint there, unlike code 271.
  for (int row = 4; row <= 12; ++row) {
    EXPECT_TRUE(TextAt(video, row, 2, std::string(78, ' '), 1)) << row;
  }
  EXPECT_TRUE(testing::BlankFrom(video, 20, 1));
  EXPECT_EQ(fake.speaker.bells(), 1);
}

TEST(ResultError, Code271AddsTheHintAboutTheConfiguration) {
  FakePlatform fake;
  ProgramValues values;
  EXPECT_EQ(RunCommandForResult(fake.platform(), values, 271), exit_status::kResultError);
  const VideoMemory& video = fake.video();
  ExpectResultErrorFrame(video);
  EXPECT_TRUE(TextAt(video, 3, 32, " Error Code # 271", 11));
  // 55 characters: (80 - 55) / 2 = 12.5 goes to 12.
  EXPECT_TRUE(TextAt(video, 5, 2, std::string(10, ' '), 1));
  EXPECT_TRUE(TextAt(video, 5, 12, "#271 Means A File Is Not Found. Check Your BELLWORT.CFG", 11));
  // The hint fills columns 12 to 66, so 13 blanks remain up to column 79.
  EXPECT_TRUE(TextAt(video, 5, 67, std::string(13, ' '), 1));
  EXPECT_EQ(fake.speaker.bells(), 1);
}

TEST(ResultError, AnyResultOutsideTheTable) {
  struct Case {
    int result;
    // The place after the # holds the sign: a blank for zero and above, a minus below zero. So 0
    // gives "# 0" and -24 gives "#-24", and that place counts in the centring.
    std::string codeLine;
    int column;
  } cases[] = {
      {0, " Error Code # 0", 32},     // 15 characters: 32.5 goes to 32
      {-24, " Error Code #-24", 32},  // 16 characters: 32
      {5, " Error Code # 5", 32},
      {259, " Error Code # 259", 32},    // 17 characters: 31.5 goes to 32
      {1000, " Error Code # 1000", 31},  // 18 characters: 31
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    ProgramValues values;
    EXPECT_EQ(RunCommandForResult(fake.platform(), values, c.result), exit_status::kResultError)
        << c.result;
    EXPECT_TRUE(TextAt(fake.video(), 3, c.column, c.codeLine, 11))
        << c.result << "\n"
        << testing::ScreenDump(fake.video());
    // The hint belongs to code 271, so its row stays blank for these results.
    EXPECT_TRUE(TextAt(fake.video(), 5, 2, std::string(78, ' '), 1)) << c.result;
  }
}

TEST(Shutdown, EscClearsTheScreenAndEndsNormally) {
  FakePlatform fake;
  ProgramValues values;
  PrintAt(fake.video(), "node monitor", 0, 3, 3, 11);
  // Ending with ESC gives status 0, not nullopt, and does so without the bell that the error
  // screen sounds.
  EXPECT_EQ(RunCommandForResult(fake.platform(), values, -2), 0);
  EXPECT_TRUE(testing::BlankFrom(fake.video(), 3, 1));
  EXPECT_EQ(fake.video().cursorRow(), 1);
  EXPECT_EQ(fake.speaker.bells(), 0);
}

TEST(MainLoopCommands, CoreCommandsReturnToTheNodeMonitor) {
  struct Case {
    int result;
    // Holds exactly the keys the command reads. The check for an empty queue fails if a command
    // returns without waiting for its key.
    std::string typed;  // what the command's screen takes
  } cases[] = {
      {-1, ""}, {-4, "x"}, {-5, "SMITH\r"}, {-8, "x"}, {-12, ""}, {-23, "\x1b"},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    ProgramValues values;
    values.selectedNode = "3";
    fake.keys.type(c.typed);
    // nullopt tells the caller to show the node monitor again; a number here would end the
    // program.
    EXPECT_EQ(RunCommandForResult(fake.platform(), values, c.result), std::nullopt) << c.result;
    EXPECT_TRUE(fake.keys.empty()) << c.result;
    EXPECT_EQ(values.selectedNode, "3") << c.result;
    EXPECT_TRUE(values.callerSearchSwitch) << c.result;
  }
}

TEST(MainLoopCommands, EachResultStartsItsOwnCommand) {
  FakePlatform fake;
  ProgramValues values;
  values.selectedNode = "12";
  // Stays queued through the first two commands, which read no keys, until result -8 takes it.
  fake.keys.type("x");  // F4 waits for a key
  ASSERT_EQ(RunCommandForResult(fake.platform(), values, -1), std::nullopt);
  // The shell is counted apart from command lines, so each of these two checks can fail without
  // the other.
  EXPECT_EQ(fake.commands.lines, std::vector<std::string>{"NODE 12 12"});
  ASSERT_EQ(RunCommandForResult(fake.platform(), values, -12), std::nullopt);
  EXPECT_EQ(fake.commands.shells, 1);
  ASSERT_EQ(RunCommandForResult(fake.platform(), values, -8), std::nullopt);
  EXPECT_FALSE(values.alertSwitch);
  fake.keys.type("JONES\r");
  ASSERT_EQ(RunCommandForResult(fake.platform(), values, -5), std::nullopt);
  EXPECT_EQ(values.searchName, "JONES");
}

TEST(MainLoopCommands, SysopMenuShowsWhatTheMenuEditorChanged) {
  FakePlatform fake;
  ProgramValues values;
  // The same path is expected as the argument on the KEYLOOM line, so the editor works on the file
  // the configuration names.
  values.config.line(11) = "C:\\BELLWORT.DEF";
  fake.writeFile("BELLWORT.DEF", testing::NewMenuFile());
  // Plays the part of the menu editor: it rewrites the definition as a title line followed by 20
  // pairs of label and command. The sysop menu must then read the file again, since a copy kept
  // from before the edit would still show the old title.
  fake.commands.onCommand = [&](const std::string& line) {
    if (line == "KEYLOOM C:\\BELLWORT.DEF") {
      std::string edited = "Edited\r\n";
      for (int key = 1; key <= 20; ++key) {
        edited += "Key " + std::to_string(key) + "\r\nRUN " + std::to_string(key) + "\r\n";
      }
      fake.writeFile("BELLWORT.DEF", edited);
    }
  };
  ASSERT_EQ(
      RunCommandForResult(fake.platform(), values, ResultCode(MonitorCommand::kEditMenuDefinition)),
      std::nullopt);
  VideoMemory& video = fake.video();
  fake.keys.push(testing::Action{[&] {
    EXPECT_TRUE(TextAt(video, 1, 35, "[ Edited ]", 78));
    // The fourteenth pair is the one shown for ALT F4, so this checks that labels reach their own
    // keys as well as the title.
    EXPECT_TRUE(TextAt(video, 9, 40, "ALT F4  - Key 14", 11));
  }});
  fake.keys.push(keys::Escape);
  ASSERT_EQ(RunCommandForResult(fake.platform(), values, ResultCode(MonitorCommand::kSysopMenu)),
            std::nullopt);
  // Still one line after the menu: leaving it with ESC runs none of the entries.
  EXPECT_EQ(fake.commands.lines, std::vector<std::string>{"KEYLOOM C:\\BELLWORT.DEF"});
  EXPECT_TRUE(fake.keys.empty());
}

TEST(GeneralHandling, RunTimeFailureOfACommandSwitchesTheCallerSearchOffSilently) {
  FakePlatform fake;
  ProgramValues values;
  // These values are set away from their defaults so that the checks below can tell a value that
  // was reset from one that was kept.
  values.config.line(3) = "C:\\USERNET.DAT";
  values.workingList[0] = "SMITH";
  values.displayList[0] = "SMITH";
  values.selectedNode = "12";
  values.searchName = "JONES";
  values.alertSwitch = false;
  // The command processor cannot be started.
  fake.commands.onCommand = [](const std::string&) {
    throw RuntimeFailure(dos_error::kFileNotFound, "no command processor");
  };
  // The failure does not end the program; the node monitor goes on without the caller search.
  EXPECT_EQ(RunCommandForResult(fake.platform(), values, -1), std::nullopt);
  EXPECT_FALSE(values.callerSearchSwitch);
  // The selection and the searched name go back to empty and to a single blank, the same blank
  // that an empty caller search entry stores.
  EXPECT_EQ(values.selectedNode, "");
  EXPECT_EQ(values.searchName, " ");
  // Everything else keeps its value, and nothing is said.
  EXPECT_FALSE(values.alertSwitch);
  EXPECT_EQ(values.workingList[0], "SMITH");
  EXPECT_EQ(values.displayList[0], "SMITH");
  EXPECT_EQ(values.config.line(3), "C:\\USERNET.DAT");
  EXPECT_EQ(fake.speaker.bells(), 0);
  // This failure was thrown without a third argument, the text meant for the sysop, so there is no
  // notice to leave.
  EXPECT_EQ(values.statusNotice, "");
}

// A failure that has something to tell the sysop leaves it for the node monitor's status
// line; a command refused in this setting is no failure, so nothing is switched off.
TEST(GeneralHandling, NoticesOfFailedAndRefusedCommandsAreKept) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    const char* notice;
    // Tells the two kinds apart: a failure switches the caller search off, while a refusal leaves
    // it on. Both leave their notice and let the monitor go on.
    bool searchAfter;
  } cases[] = {
      {"failed", [] { throw RuntimeFailure(2, "cannot start", "keyloom is missing"); },
       "keyloom is missing", false},
      {"refused", [] { throw CommandRefused("PCBSM needs a display"); }, "PCBSM needs a display",
       true},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    ProgramValues values;
    values.selectedNode = "3";
    fake.commands.onCommand = [&c](const std::string&) { c.fail(); };
    EXPECT_EQ(RunCommandForResult(fake.platform(), values, -1), std::nullopt) << c.what;
    EXPECT_EQ(values.statusNotice, c.notice) << c.what;
    EXPECT_EQ(values.callerSearchSwitch, c.searchAfter) << c.what;
  }
}

TEST(GeneralHandling, OnlyRunTimeFailuresAreCaught) {
  FakePlatform fake;
  ProgramValues values;
  values.selectedNode = "1";
  fake.commands.onCommand = [](const std::string&) { throw std::logic_error("a fault"); };
  // A logic_error is a programming fault, so it passes through to the caller and the caller search
  // stays on. Catching it like a run-time failure would hide the fault.
  EXPECT_THROW(RunCommandForResult(fake.platform(), values, -1), std::logic_error);
  EXPECT_TRUE(values.callerSearchSwitch);
}

}  // namespace
}  // namespace bellwort
