/*
 * Drives LaunchUtility with scripted keys on a fake platform and checks the command lines it
 * sends, the directories they run in, and the screens and settings it leaves behind. A test builds
 * a Board, queues the input, calls launch with one of the key codes and compares what the fake
 * recorded. Keys and the Actions pushed between them are taken in order, so an Action sees the
 * screen as it stands when the launch waits for its next key. The script has to be queued before
 * launch, which returns only when the whole run is over. One test also passes a recorded line to
 * the real command processor, and TrimBlanks is tested directly.
 */
#include "monitor/launcher/launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/codecs/blanks.h"
#include "platform/codecs/command_line.h"
#include "platform/processes/linux_command_processor.h"
#include "testkit/fake_platform.h"
#include "testkit/screen_assert.h"
#include "testkit/text_files.h"
#include "toolkit/failure.h"
#include "toolkit/screen.h"

namespace bellwort {
namespace {

using testing::Action;
using testing::CharsAt;
using testing::FakePlatform;
using testing::NumberedLines;
using testing::ScreenDump;
using testing::TextAt;
using Lines = std::vector<std::string>;

// These are the MonitorCommand results handed to launch. They run down by one per key, from -14
// for Ctrl-F2 to -22 for Ctrl-F10.
constexpr int kCtrlF2 = -14, kCtrlF3 = -15, kCtrlF4 = -16, kCtrlF5 = -17, kCtrlF6 = -18,
              kCtrlF7 = -19, kCtrlF8 = -20, kCtrlF9 = -21, kCtrlF10 = -22;

// A test that assigns its own fake.commands.onCommand replaces the hook set in the constructor,
// and ranIn then stays empty.
struct Board {
  FakePlatform fake;
  ProgramValues values;
  // The directory each outside program (not a CD) ran in, relative to the test root.
  Lines ranIn;
  Board() {
    values.config.line(8) = "C:\\BELLWORT.CAL";
    values.config.line(11) = "C:\\BELLWORT.DEF";
    values.config.line(12) = "C:\\NODE3";
    values.config.line(13) = "C:\\BELLWORT";
    values.config.line(14) = "C:\\PCB\\GEN\\PCBSTATS.DAT";
    // The files are empty because only their directories matter: with NODE3 and BELLWORT in place,
    // the CD lines around a utility really change the current directory.
    fake.writeFile("NODE3/PCBOARD.DAT", "");
    fake.writeFile("BELLWORT/README", "");
    fake.commands.onCommand = [this](const std::string&) {
      // The directory is taken while the command runs, since the launch may already have changed
      // back by the time it returns. The result is "." when no CD took effect, or "NODE3" after CD
      // C:\NODE3.
      ranIn.push_back(
          std::filesystem::relative(std::filesystem::current_path(), fake.root()).string());
    };
  }
  void launch(int result) { LaunchUtility(fake.platform(), values, MonitorCommand{result}); }
  // The current directory belongs to the whole process, so this tells where the launch left the
  // test program itself.
  std::string directory() const {
    return std::filesystem::relative(std::filesystem::current_path(), fake.root()).string();
  }
};

TEST(TypedParameters, BlanksAreCutAtBothEnds) {
  EXPECT_EQ(TrimBlanks("  /A  B  "), "/A  B");
  EXPECT_EQ(TrimBlanks("   "), "");
}

// What the sysop types reaches the utility as its arguments, word for word, when the line is
// run by the real command processor through its default shell: never a command of its own.
TEST(LaunchUtility, TypedParametersReachTheUtilityThroughTheShell) {
  struct Case {
    const char* first;
    const char* second;
    const char* arguments;  // one a line
  } cases[] = {
      {"/area:1;3-5 /fast", ">log", "/AREA:1;3-5\n/FAST\n>LOG\n"},
      {"/name:o'brien", "/cap:c:\\out.txt", "/NAME:O'BRIEN\n/CAP:C:\\OUT.TXT\n"},
      {"a' ;mark; '", "", "A'\n;MARK;\n'\n"},
      {"it''s", "'$(mark)' `mark`", "IT''S\n'$(MARK)'\n`MARK`\n"},
  };
  // The value is copied because setenv may overwrite or free the text that getenv points to, and
  // it is needed again to restore PATH after the run.
  const std::string oldPath = std::getenv("PATH");
  for (const Case& c : cases) {
    Board board;
    const std::filesystem::path bin = board.fake.root() / "bin";
    std::filesystem::create_directory(bin);
    const std::filesystem::path out = board.fake.root() / "arguments";
    const std::filesystem::path marked = board.fake.root() / "marked";
    // The stream is a temporary, so it is closed at the end of its statement and the script is
    // complete before its mode is changed to executable.
    auto script = [](const std::filesystem::path& path, const std::string& body) {
      std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
      ::chmod(path.c_str(), 0755);
    };
    script(bin / "PCBPACK",
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out.string() + "'");
    // MARK is a command the typed text could set off if the shell read ;mark; or $(mark) as
    // syntax. Its name is in upper case because the entries are raised to upper case before they
    // reach the line. The file it would create is the evidence looked for below.
    script(bin / "MARK", "touch '" + marked.string() + "'");
    board.fake.keys.type(std::string(c.first) + "\r" + c.second + "\r" + "k");
    board.launch(kCtrlF4);
    // The three lines are the CD to the node directory, the utility and the CD home. The count is
    // asserted, not just expected, because index 1 is read next.
    ASSERT_EQ(board.fake.commands.lines.size(), 3u) << c.first;
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    // Up to here the fake has only recorded the line. This run executes it, with the scripts'
    // directory first in PATH so that PCBPACK and MARK are found there.
    auto shell = MakeCommandProcessor(board.fake.display, board.fake.paths, bin.string());
    shell->run(board.fake.commands.received[1]);
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(board.fake.readFile("arguments"), c.arguments) << board.fake.commands.lines[1];
    EXPECT_FALSE(std::filesystem::exists(marked)) << board.fake.commands.lines[1];
  }
}

TEST(LaunchUtility, CommandLinesAndDirectories) {
  // The comparison is exact, blanks included: a users pack has two blanks between PCBPACK and
  // /USERS. Utilities that need no node directory, such as PCBSTATS and PCBNUM, have no CD lines
  // and so run and end in ".".
  struct Case {
    const char* name;
    int result;
    Lines typed;        // entry lines, each ended by Enter
    int keysAfter;      // keys the launch waits for after the run
    Lines commands;     // every command line, byte for byte
    const char* ranIn;  // where the outside program ran; nullptr when none ran
    const char* after;  // current directory afterwards
  } cases[] = {
      {"message pack, entry 1 empty", kCtrlF4, {"", "keep"}, 0, {}, nullptr, "."},
      {"message pack",
       kCtrlF4,
       {"/area:1-5 /fast", ""},
       1,
       {"CD C:\\NODE3", "PCBPACK /AREA:1-5 /FAST", "CD C:\\BELLWORT"},
       "NODE3",
       "BELLWORT"},
      {"message pack, two entries",
       kCtrlF4,
       {"  /area:1;3-5  ", " /killbak "},
       1,
       {"CD C:\\NODE3", "PCBPACK /AREA:1;3-5 /KILLBAK", "CD C:\\BELLWORT"},
       "NODE3",
       "BELLWORT"},
      {"users pack",
       kCtrlF5,
       {"/days:30", ""},
       1,
       {"CD C:\\NODE3", "PCBPACK  /USERS /DAYS:30", "CD C:\\BELLWORT"},
       "NODE3",
       "BELLWORT"},
      {"users pack, two entries",
       kCtrlF5,
       {"/fast", "/level:10"},
       1,
       {"CD C:\\NODE3", "PCBPACK  /USERS /FAST /LEVEL:10", "CD C:\\BELLWORT"},
       "NODE3",
       "BELLWORT"},
      {"users pack, entry 1 empty", kCtrlF5, {"   ", "/fast"}, 0, {}, nullptr, "."},
      {"statistics",
       kCtrlF6,
       {"3", "/resetnode", ""},
       1,
       {"PCBSTATS /FILE:C:\\PCB\\GEN\\PCBSTATS.DAT /NODE:3 /RESETNODE"},
       ".",
       "."},
      {"statistics, empty node",
       kCtrlF6,
       {"", "/resetall", " /msgs:5"},
       1,
       {"PCBSTATS /FILE:C:\\PCB\\GEN\\PCBSTATS.DAT /NODE: /RESETALL /MSGS:5"},
       ".",
       "."},
      {"statistics, a node entry that is no node number is asked again",
       kCtrlF6,
       {" 3;reboot now ", " 3 ", "/name:sysop", ""},
       1,
       {"PCBSTATS /FILE:C:\\PCB\\GEN\\PCBSTATS.DAT /NODE:3 /NAME:SYSOP"},
       ".",
       "."},
      {"statistics, entry 1 empty", kCtrlF6, {"3", "", "/up:5"}, 0, {}, nullptr, "."},
      {"caller number", kCtrlF7, {}, 1, {"PCBNUM"}, ".", "."},
      {"PCBFILER",
       kCtrlF8,
       {},
       1,
       {"CD C:\\NODE3", "PCBFILER", "CD C:\\BELLWORT"},
       "NODE3",
       "BELLWORT"},
      {"PCBSM", kCtrlF9, {}, 1, {"CD C:\\NODE3", "PCBSM", "CD C:\\BELLWORT"}, "NODE3", "BELLWORT"},
      {"PCBSETUP",
       kCtrlF10,
       {},
       0,
       {"CD C:\\NODE3", "PCBSETUP", "CD C:\\BELLWORT"},
       "NODE3",
       "BELLWORT"},
      {"menu editor", kCtrlF2, {}, 0, {"KEYLOOM C:\\BELLWORT.DEF"}, ".", "."},
  };
  for (const Case& c : cases) {
    Board board;
    for (const std::string& line : c.typed) board.fake.keys.type(line + "\r");
    for (int i = 0; i < c.keysAfter; ++i) board.fake.keys.type("k");
    board.launch(c.result);
    EXPECT_EQ(board.fake.commands.lines, c.commands) << c.name;
    EXPECT_EQ(board.ranIn, c.ranIn ? Lines{c.ranIn} : Lines{}) << c.name;
    EXPECT_EQ(board.directory(), c.after) << c.name;
    EXPECT_TRUE(board.fake.keys.empty()) << c.name;
  }
}

// The command processor is told which parts of each line the sysop typed, which utilities
// are worked in on their own screens and which only write output.
TEST(LaunchUtility, TypedPartsAndScreensAreMarked) {
  // The initializer of outputOnly reads screen, which must therefore be declared before it. The
  // rows leave outputOnly out, so it is the opposite of screen in all of them. An empty entry adds
  // no typed part: a blank node gives /RESETALL and /MSGS:5 alone.
  struct Case {
    int result;
    Lines typed;
    Lines typedParts;  // of the utility's line
    bool screen;
    bool outputOnly = !screen;
  } cases[] = {
      {kCtrlF4, {"/area:1;3-5", "/keep"}, {"/AREA:1;3-5", "/KEEP"}, false},
      {kCtrlF5, {"/days:30", ""}, {"/DAYS:30"}, false},
      {kCtrlF6, {"3", "/resetnode", ""}, {"3", "/RESETNODE"}, false},
      {kCtrlF6, {"", "/resetall", "/msgs:5"}, {"/RESETALL", "/MSGS:5"}, false},
      {kCtrlF7, {}, {}, false},
      {kCtrlF8, {}, {}, true},
      {kCtrlF9, {}, {}, true},
      {kCtrlF10, {}, {}, true},
  };
  for (const Case& c : cases) {
    Board board;
    for (const std::string& line : c.typed) board.fake.keys.type(line + "\r");
    // The key is queued for PCBSETUP too, which asks for none, so this test does not check that
    // the script is used up.
    board.fake.keys.type("k");
    board.launch(c.result);
    const auto& received = board.fake.commands.received;
    const auto utility = std::find_if(received.begin(), received.end(), [](const auto& line) {
      return !line.text().starts_with("CD ");
    });
    ASSERT_NE(utility, received.end()) << c.result;
    EXPECT_EQ(utility->typedTexts(), c.typedParts) << utility->text();
    EXPECT_EQ(utility->screenNeeded(), c.screen) << utility->text();
    EXPECT_EQ(utility->outputOnly(), c.outputOnly) << utility->text();
    for (const CommandLine& line : received) {
      // Addresses are compared, so exactly the element that was found is skipped, even if another
      // line had the same text. The CD lines are built from the configuration and must carry no
      // typed part.
      if (&line != &*utility) {
        EXPECT_TRUE(line.typedParts().empty()) << line.text();
      }
    }
  }
}

TEST(LaunchUtility, MenuEditorWithAnEmptyLine11) {
  Board board;
  board.values.config.line(11) = "";
  board.launch(kCtrlF2);
  // The blank after KEYLOOM stays when there is no argument to follow it.
  EXPECT_EQ(board.fake.commands.lines, Lines{"KEYLOOM "});
}

TEST(LaunchUtility, DirectoriesThatDoNotExistAreNotChecked) {
  Board board;
  board.values.config.line(12) = "C:\\NOWHERE";
  board.launch(kCtrlF10);
  EXPECT_EQ(board.fake.commands.lines, (Lines{"CD C:\\NOWHERE", "PCBSETUP", "CD C:\\BELLWORT"}));
  // The CD to the missing directory changes nothing, so PCBSETUP runs in the root. The launch
  // carries on regardless, and the CD home still works.
  EXPECT_EQ(board.ranIn, Lines{"."});
  EXPECT_EQ(board.directory(), "BELLWORT");
}

TEST(LaunchUtility, MessagePackScreen) {
  Board board;
  VideoMemory& video = board.fake.video();
  // The Action is reached before a key has been typed, so it sees the freshly drawn screen. The
  // parameter list ends at row 15, row 16 is blank, and the entry box fills rows 17 to 23.
  board.fake.keys.push(Action{[&] {
    EXPECT_EQ(video.at(17, 1).character, 0xC9);
    EXPECT_EQ(video.at(23, 80).character, 0xBC);
    EXPECT_EQ(video.at(15, 1).character, 0xC8);
    EXPECT_EQ(video.at(15, 1).attribute, 14);
    EXPECT_TRUE(CharsAt(video, 16, 1, std::string(80, ' ')));
    EXPECT_TRUE(TextAt(video, 17, 33, "[ Parameters ]", 78));
    EXPECT_TRUE(TextAt(video, 19, 3, "LINE 1:", 11));
    EXPECT_TRUE(TextAt(video, 21, 3, "LINE 2:", 11));
    EXPECT_TRUE(TextAt(video, 1, 17, "[ Available Parameters To Pack MESSAGE Bases ]", 78));
    EXPECT_TRUE(TextAt(video, 3, 5,
                       " /AREA:##;##-##     /CAP:[FILENAME].[EXT]    /CRC:[Number of Days]", 15));
    EXPECT_TRUE(TextAt(video, 5, 5,
                       " /DATE:MMDDYY       /DAYS:[Number of Days]   /FAST    /FORCE      ", 15));
    EXPECT_TRUE(TextAt(video, 7, 5,
                       " /HELP     /INDEX     /KEEP     /KILLBAK     /KILLDUPS     /PURGE ", 15));
    EXPECT_TRUE(TextAt(video, 9, 5,
                       " /MAXMSGS:[Number of Messages to keep in a conference     /NOCALLER", 15));
    EXPECT_TRUE(
        TextAt(video, 11, 5, " /RENUMBER:[Number From Which To Begin Increment     /NOSIZE", 15));
    EXPECT_TRUE(TextAt(video, 13, 5, " /RAMDISK:[Ram Drive]     /UPCASE", 15));
    EXPECT_EQ(video.cursorRow(), 19);
    EXPECT_EQ(video.cursorColumn(), 11);
  }});
  board.fake.keys.type("/fast\r");
  board.fake.keys.push(Action{[&] {
    // The entry is shown in the case it was typed in. Capitals appear only in the command line.
    EXPECT_TRUE(TextAt(video, 19, 11, "/fast", 12)) << ScreenDump(video);
    EXPECT_EQ(video.cursorRow(), 21);
    EXPECT_EQ(video.cursorColumn(), 11);
  }});
  board.fake.keys.type("\r");
  // The utility leaves its own screen behind; the prompt is drawn over it.
  board.fake.commands.onCommand = [&](const std::string& line) {
    // The text is printed while the utility "runs", so finding it on row 2 afterwards proves that
    // the prompt did not clear the whole screen. The prompt's box takes rows 19 to 23.
    if (line.starts_with("PCBPACK")) PrintAt(video, "PACKED 12 CONFERENCES", 0, 2, 1, 7);
  };
  board.fake.keys.push(Action{[&] {
    EXPECT_TRUE(TextAt(video, 2, 1, "PACKED 12 CONFERENCES", 7)) << ScreenDump(video);
    EXPECT_EQ(video.at(19, 1).character, 0xC9);
    EXPECT_EQ(video.at(23, 80).character, 0xBC);
    EXPECT_TRUE(TextAt(video, 21, 27, "Press Any Key To Continue", 11));
    EXPECT_TRUE(CharsAt(video, 18, 1, std::string(80, ' ')));
  }});
  board.fake.keys.type("k");
  board.launch(kCtrlF4);
  EXPECT_TRUE(board.fake.keys.empty());
}

// A parameter screen left with LINE 1 empty runs nothing and says so on the node monitor's
// status line; one that ran leaves nothing to say.
TEST(LaunchUtility, AnEmptyLineOneSaysNothingWasRun) {
  struct Case {
    int result;
    std::string typed;
    const char* notice;
  } cases[] = {
      {kCtrlF4, "\rKEEP\r", "LINE 1 was left empty, so nothing was run"},
      {kCtrlF5, "   \r/FAST\r", "LINE 1 was left empty, so nothing was run"},
      {kCtrlF6, "3\r\r/UP:5\r", "LINE 1 was left empty, so nothing was run"},
      {kCtrlF4, "/FAST\r\rk", ""},
      {kCtrlF6, "\r/RESETALL\r\rk", ""},
  };
  for (const Case& c : cases) {
    Board board;
    board.fake.keys.type(c.typed);
    board.launch(c.result);
    EXPECT_EQ(board.values.statusNotice, c.notice) << c.result << " " << c.typed;
    EXPECT_TRUE(board.fake.keys.empty());
  }
}

// NODE # takes a node number of the board, or nothing; anything else is read again with what
// it needs said in the box below it, which goes once the entry is right.
TEST(LaunchUtility, TheNodeEntryTakesANodeNumberOrNothing) {
  // With a node count of 0 there is no upper limit to check or to name in the hint: 250 is taken,
  // while -2 is still refused.
  struct Case {
    std::string typed;
    int nodes;
    const char* hint;  // nullptr: taken at once
  } cases[] = {
      {"12", 12, nullptr},
      {"1", 12, nullptr},
      {"", 12, nullptr},
      {"13", 12, "NODE # takes a node number from 1 to 12, or nothing"},
      {"0", 12, "NODE # takes a node number from 1 to 12, or nothing"},
      {"ALL", 12, "NODE # takes a node number from 1 to 12, or nothing"},
      {"3;reboot", 12, "NODE # takes a node number from 1 to 12, or nothing"},
      {"-2", 0, "NODE # takes a node number, or nothing"},
      {"250", 0, nullptr},
  };
  for (const Case& c : cases) {
    Board board;
    board.values.nodeCount = static_cast<std::int16_t>(c.nodes);
    VideoMemory& video = board.fake.video();
    board.fake.keys.type(c.typed + "\r");
    board.fake.keys.push(Action{[&] {
      if (c.hint == nullptr) {
        EXPECT_EQ(video.cursorRow(), 19) << c.typed;
        EXPECT_TRUE(CharsAt(video, 13, 2, std::string(78, ' '))) << c.typed;
        return;
      }
      EXPECT_TRUE(TextAt(video, 13, 3, c.hint, 15)) << ScreenDump(video);
      // The refused text is wiped from column 11 to column 79, which is 69 characters, and the
      // frame in column 80 must survive that.
      EXPECT_TRUE(TextAt(video, 12, 11, std::string(69, ' '), 1)) << ScreenDump(video);
      EXPECT_TRUE(TextAt(video, 12, 80, "\xBA", 14));
      EXPECT_EQ(video.cursorRow(), 12);
      EXPECT_EQ(video.cursorColumn(), 11);
    }});
    if (c.hint != nullptr) {
      board.fake.keys.type("2\r");
      board.fake.keys.push(Action{[&] {
        EXPECT_TRUE(TextAt(video, 13, 2, std::string(78, ' '), 1)) << ScreenDump(video);
        EXPECT_TRUE(TextAt(video, 12, 11, "2", 12));
      }});
    }
    board.fake.keys.type("/RESETNODE\r\rk");
    board.launch(kCtrlF6);
    // A refused entry leaves no trace in the command line: only the 2 typed after it counts. An
    // empty entry that was taken gives "/NODE:" with nothing behind it.
    const std::string node = c.hint != nullptr ? "2" : c.typed;
    EXPECT_EQ(board.fake.commands.lines,
              Lines{"PCBSTATS /FILE:C:\\PCB\\GEN\\PCBSTATS.DAT /NODE:" + node + " /RESETNODE"})
        << c.typed;
    EXPECT_TRUE(board.fake.keys.empty()) << c.typed;
  }
}

// A LINE 1 typed past its row shows its end within the frame; the utility gets all of it.
TEST(LaunchUtility, ALongEntryKeepsTheFrameWhole) {
  Board board;
  VideoMemory& video = board.fake.video();
  std::string typed;
  // Areas 1 to 9 add 8 characters each and areas 10 and 11 add 9 each, so the loop stops at 90 and
  // /FAST makes it 95. The text is already in upper case, so it can be compared with the command
  // line unchanged.
  for (int area = 1; typed.size() < 90; ++area) typed += "/AREA:" + std::to_string(area) + " ";
  typed += "/FAST";
  board.fake.keys.type(typed);
  board.fake.keys.push(Action{[&] {
    // A marker in column 11 stands for the 28 characters cut off at the front, and the last 67
    // fill columns 12 to 78. That leaves column 79 for the cursor and column 80 for the frame.
    EXPECT_TRUE(TextAt(video, 19, 11, "\xAE" + typed.substr(typed.size() - 67), 12))
        << ScreenDump(video);
    EXPECT_TRUE(TextAt(video, 19, 80, "\xBA", 14)) << ScreenDump(video);
    EXPECT_TRUE(TextAt(video, 20, 1, "\xBA", 14)) << ScreenDump(video);
    EXPECT_EQ(video.cursorRow(), 19);
    EXPECT_EQ(video.cursorColumn(), 79);
  }});
  board.fake.keys.type("\r\r");
  board.fake.keys.type("k");
  board.launch(kCtrlF4);
  ASSERT_EQ(board.fake.commands.lines.size(), 3u);
  EXPECT_EQ(board.fake.commands.lines[1], "PCBPACK " + typed);
  EXPECT_TRUE(board.fake.keys.empty());
}

TEST(LaunchUtility, UsersPackAndStatisticsScreens) {
  {
    Board board;
    VideoMemory& video = board.fake.video();
    board.fake.keys.push(Action{[&] {
      EXPECT_EQ(video.at(9, 80).character, 0xBC);
      EXPECT_TRUE(TextAt(video, 1, 19, "[ Available Parameters To Pack USER Base ]", 78));
      EXPECT_TRUE(
          TextAt(video, 3, 10, " /CAP:[FILENAME].[EXT]     /DATE:MMDDYY     /FAST     /HELP", 15));
      EXPECT_TRUE(
          TextAt(video, 5, 10, " /DAYS:[Number of Days]     /EXPDATE:MMDDYY     /KILLBAK", 15));
      EXPECT_TRUE(
          TextAt(video, 7, 10, " /LEVEL:[Security Level]     /LOCK:DROP     /NOCALLER", 15));
      EXPECT_TRUE(TextAt(video, 17, 33, "[ Parameters ]", 78));
      EXPECT_TRUE(CharsAt(video, 10, 1, std::string(80, ' ')));
    }});
    // Both entries are left empty, so the launch ends after drawing its screen and no key is
    // needed for a prompt.
    board.fake.keys.type("\r\r");
    board.launch(kCtrlF5);
    EXPECT_TRUE(board.fake.keys.empty());
  }
  {
    Board board;
    VideoMemory& video = board.fake.video();
    board.fake.keys.push(Action{[&] {
      // This screen has three boxes: the parameter list down to row 7, the node box on rows 10 to
      // 14, and the entry lines below it. The node is asked for first, so the cursor starts on row
      // 12.
      EXPECT_EQ(video.at(7, 80).character, 0xBC);
      EXPECT_EQ(video.at(10, 1).character, 0xC9);
      EXPECT_EQ(video.at(14, 80).character, 0xBC);
      EXPECT_TRUE(TextAt(video, 10, 30, "[ Node # To Change ]", 78));
      EXPECT_TRUE(TextAt(video, 12, 3, "NODE #:", 11));
      EXPECT_TRUE(TextAt(video, 19, 3, "LINE 1:", 11));
      EXPECT_TRUE(TextAt(video, 21, 3, "LINE 2:", 11));
      EXPECT_TRUE(TextAt(video, 1, 17, "[ Available Parameters To Change Statistics ]", 78));
      EXPECT_TRUE(TextAt(video, 3, 13, " /RESETNODE     /RESETALL     /MSGS:###     /UP:###", 15));
      EXPECT_TRUE(TextAt(video, 5, 13, " /DOWN:###     /NAME:[name]     /CITY:[city]", 15));
      EXPECT_EQ(video.cursorRow(), 12);
      EXPECT_EQ(video.cursorColumn(), 11);
    }});
    board.fake.keys.type("7\r");
    board.fake.keys.push(Action{[&] {
      EXPECT_TRUE(TextAt(video, 12, 11, "7", 12));
      EXPECT_EQ(video.cursorRow(), 19);
    }});
    board.fake.keys.type("\r\r");
    board.launch(kCtrlF6);
    EXPECT_TRUE(board.fake.commands.lines.empty());
    EXPECT_TRUE(board.fake.keys.empty());
  }
}

TEST(LaunchUtility, EntryRedoFromStart) {
  Board board;
  board.fake.keys.type("/area:1,2\r/fast\r\r");
  board.fake.keys.type("k");
  board.launch(kCtrlF4);
  EXPECT_EQ(board.fake.commands.lines[1], "PCBPACK /FAST");
}

TEST(LaunchUtility, FilerLeavesItsScreenUntilAKey) {
  Board board;
  VideoMemory& video = board.fake.video();
  board.fake.commands.onCommand = [&](const std::string& line) {
    if (line == "PCBFILER") PrintAt(video, "PCBFILER LAST SCREEN", 0, 22, 1, 7);
  };
  board.fake.keys.push(Action{[&] {
    EXPECT_TRUE(TextAt(video, 22, 1, "PCBFILER LAST SCREEN", 7));
    // Blank rows 19 and 21 show that no prompt box was drawn: the launch waits for the key in
    // silence, so the last screen of PCBFILER stays readable.
    EXPECT_TRUE(CharsAt(video, 19, 1, std::string(80, ' ')));
    EXPECT_TRUE(CharsAt(video, 21, 1, std::string(80, ' ')));
  }});
  board.fake.keys.type("k");
  board.launch(kCtrlF8);
  EXPECT_TRUE(board.fake.keys.empty());
}

// PCBFILER and PCBSM in a window of their own (DOSBox on a display) leave the terminal blank:
// the key they wait for is asked for with the after-run prompt; PCBSETUP asks for none.
TEST(LaunchUtility, AFullScreenUtilityInAWindowIsFollowedByTheAfterRunPrompt) {
  for (int result : {kCtrlF8, kCtrlF9}) {
    Board board;
    board.fake.commands.inWindow = true;
    VideoMemory& video = board.fake.video();
    board.fake.keys.push(Action{[&] {
      EXPECT_TRUE(TextAt(video, 21, 27, "Press Any Key To Continue", 11)) << ScreenDump(video);
      EXPECT_EQ(video.at(19, 1).character, 0xC9);
    }});
    board.fake.keys.type("k");
    board.launch(result);
    EXPECT_TRUE(board.fake.keys.empty()) << result;
  }
  Board board;
  board.fake.commands.inWindow = true;
  board.launch(kCtrlF10);  // a key asked for would run out of script
  EXPECT_EQ(board.fake.commands.lines[1], "PCBSETUP");
}

TEST(LaunchUtility, UtilityThatCannotStartStillReturnsToTheHomeDirectory) {
  for (int result : {kCtrlF4, kCtrlF8, kCtrlF10}) {
    Board board;
    // The hook is not called for CD lines, so only the utility itself fails and the CD home can
    // still be carried out.
    board.fake.commands.onCommand = [](const std::string&) {
      throw RuntimeFailure(2, "cannot start");
    };
    // Only the message pack reads these entries. The other two utilities fail with the keys still
    // queued, so the script is not checked here.
    board.fake.keys.type("/fast\r\r");
    EXPECT_THROW(board.launch(result), RuntimeFailure) << result;
    // The failure must reach the caller, yet the third line shows that the CD home was sent before
    // it did.
    ASSERT_EQ(board.fake.commands.lines.size(), 3u) << result;
    EXPECT_EQ(board.fake.commands.lines.back(), "CD C:\\BELLWORT") << result;
    EXPECT_EQ(board.directory(), "BELLWORT") << result;
  }
}

std::string ConfigurationFile(const std::string& line3, const std::string& line8) {
  std::string bytes;
  for (int i = 1; i <= 14; ++i) {
    std::string line = "LINE " + std::to_string(i);
    if (i == 3) line = line3;
    if (i == 8) line = line8;
    if (i == 13) line = "C:\\BELLWORT";
    bytes += line + "\r\n";
  }
  return bytes;
}

TEST(LaunchUtility, ConfigurationEditorReadsTheFilesAgain) {
  struct Case {
    const char* name;
    const char* line8;
    bool searchBefore;
    bool searchAfter;
    bool listRead;
  } cases[] = {
      {"list on", "C:\\NEW.CAL", true, true, true},
      {"list off stays off", "C:\\NEW.CAL", false, false, true},
      {"line 8 too short", "C:\\", true, false, false},
  };
  for (const Case& c : cases) {
    Board board;
    board.values.config.line(3) = "X:\\OTHER\\USERNET.DAT";  // from the command line
    board.values.callerSearchSwitch = c.searchBefore;
    // The two lists start with different filler, so an entry that was not read again can be told
    // from a new one.
    board.values.workingList.fill(" ");
    board.values.displayList.fill("OLD");
    board.fake.writeFile("NEW.CAL", NumberedLines("NEW ", 10));
    // The new configuration appears only while the editor "runs", so finding its values afterwards
    // proves that the file was read after the command and not before.
    board.fake.commands.onCommand = [&](const std::string& line) {
      if (line == "SETWELL") {
        board.fake.writeFile("BELLWORT.CFG", ConfigurationFile("C:\\PCB\\USERNET.DAT", c.line8));
      }
    };
    board.launch(kCtrlF3);
    EXPECT_EQ(board.fake.commands.lines, Lines{"SETWELL"}) << c.name;
    EXPECT_EQ(board.values.config.line(3), "C:\\PCB\\USERNET.DAT") << c.name;
    EXPECT_EQ(board.values.config.line(14), "LINE 14") << c.name;
    EXPECT_EQ(board.values.callerSearchSwitch, c.searchAfter) << c.name;
    // The lists count from 0, so index 4 holds the fifth name and index 9 the tenth and last of
    // the file.
    EXPECT_EQ(board.values.workingList[4], c.listRead ? "NEW 5" : " ") << c.name;
    EXPECT_EQ(board.values.displayList[9], c.listRead ? "NEW 10" : "OLD") << c.name;
  }
}

TEST(LaunchUtility, ConfigurationEditorLeavingUnreadableFiles) {
  struct Case {
    const char* name;
    const char* configuration;  // nullptr: none
    const char* list;           // nullptr: none
  } cases[] = {
      {"no configuration file", nullptr, nullptr},
      {"thirteen lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n",
       nullptr},
      {"list missing", "", nullptr},
      {"list of nine names", "", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n"},
  };
  for (const Case& c : cases) {
    Board board;
    if (c.configuration != nullptr) {
      board.fake.writeFile("BELLWORT.CFG", *c.configuration != '\0'
                                               ? c.configuration
                                               : ConfigurationFile("C:\\U.DAT", "C:\\NEW.CAL"));
    }
    if (c.list != nullptr) board.fake.writeFile("NEW.CAL", c.list);
    EXPECT_THROW(board.launch(kCtrlF3), RuntimeFailure) << c.name;
  }
}

}  // namespace
}  // namespace bellwort
