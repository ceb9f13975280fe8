// The real Linux command processor, exercised on this machine.
#include "platform/processes/linux_command_processor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/processes/commands.h"
#include "platform/processes/shell_line.h"
#include "platform/services/runtime_failure.h"
#include "testkit/fake_platform.h"
#include "testkit/text_files.h"

namespace bellwort {
namespace {

using testing::ReadWholeFile;

using testing::FakePlatform;

void WriteScript(const std::filesystem::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), 0755);
}

TEST(CommandProcessor, RunsLinesThroughTheShellWithTheTerminalHandedOver) {
  FakePlatform fake;
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
  commands->run("echo hello > out.txt");
  EXPECT_EQ(ReadWholeFile(fake.root() / "out.txt"), "hello\n");
  EXPECT_EQ(fake.display.suspends, 1);
  EXPECT_EQ(fake.display.resumes, 1);
  commands->run("no-such-command-here 2>/dev/null");  // goes on as if it had run
  EXPECT_EQ(fake.display.resumes, 2);
}

// Where nothing holds the screen after a command, the shell's word that it could not run it
// would flash by: the sysop is told on the monitor's status line instead.
TEST(CommandProcessor, ACommandTheShellCannotRunIsToldWhenNothingHoldsTheScreen) {
  FakePlatform fake;
  WriteScript(fake.root() / "ends3", "exit 3");
  fake.writeFile("plain", "not a program");
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
  struct Case {
    std::string line;
    std::string notice;  // "" when the line counts as run
  } cases[] = {
      {"no-such-command-here 5 5", "no-such-command-here was not found; nothing ran"},
      {"./plain", "./plain cannot be run; nothing ran"},
      {"./ends3", ""},
      {"true", ""},
  };
  for (const Case& c : cases) {
    std::string notice;
    try {
      commands->run(CommandLine(c.line + " 2>/dev/null").asksNoKeyAfter());
    } catch (const CommandRefused& refused) {
      notice = refused.notice();
    }
    EXPECT_EQ(notice, c.notice) << c.line;
    // A line the monitor asks a key after shows the shell's own words until then.
    EXPECT_NO_THROW(commands->run(c.line + " 2>/dev/null")) << c.line;
  }
}

TEST(CommandProcessor, BuiltInsRunInProcess) {
  FakePlatform fake;
  std::filesystem::create_directories(fake.root() / "PCB" / "Main");
  fake.writeFile("a.txt", "bytes\x1a\r\n");
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
  commands->run("COPY C:\\A.TXT C:\\$$$$.$$$");
  EXPECT_EQ(fake.readFile("$$$$.$$$"), "bytes\x1a\r\n");
  // A file copied onto itself is left as it was, as DOS refuses that copy.
  commands->run("COPY C:\\A.TXT a.txt");
  EXPECT_EQ(fake.readFile("a.txt"), "bytes\x1a\r\n");
  // A copy that fails on the way (a directory cannot be read) leaves no file behind.
  commands->run("COPY C:\\PCB C:\\HALF.TXT");
  EXPECT_FALSE(fake.fileExists("HALF.TXT"));
  commands->run("CD C:\\PCB\\MAIN");
  EXPECT_EQ(std::filesystem::current_path(), fake.root() / "PCB" / "Main");
  commands->run("cd\\");
  EXPECT_EQ(std::filesystem::current_path(), fake.root());
  EXPECT_EQ(fake.display.suspends, 0);
}

TEST(CommandProcessor, FindsProgramsWithoutRegardToCase) {
  FakePlatform fake;
  std::filesystem::create_directory(fake.root() / "bin");
  WriteScript(fake.root() / "bin" / "pcbpack", "echo \"$@\" > \"$BELLWORT_TEST_OUT/packed\"");
  const std::string oldPath = std::getenv("PATH");
  ::setenv("PATH", ((fake.root() / "bin").string() + ":" + oldPath).c_str(), 1);
  ::setenv("BELLWORT_TEST_OUT", fake.root().c_str(), 1);
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
  commands->run("PCBPACK /area:1-5 /fast");
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(fake.readFile("packed"), "/area:1-5 /fast\n");
}

TEST(CommandProcessor, EditorsRunFromBesideTheProgramWithDosNamesIntact) {
  FakePlatform fake;
  WriteScript(fake.root() / "keyloom", "printf '%s\\n' \"$@\" > keyloom.args");
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
  commands->run("KEYLOOM C:\\BELLWORT.DEF");
  EXPECT_EQ(fake.readFile("keyloom.args"), "C:\\BELLWORT.DEF\n");
}

// A command processor of the sysop's own gets the line exactly as built, typed parts
// unquoted: DOS's own command processor (or the sysop's) parses it.
TEST(CommandProcessor, ComspecTakesTheLineAsOneString) {
  struct Case {
    CommandLine line;
    const char* received;
  } cases[] = {
      {CommandLine("NODE 5 5"), "NODE 5 5|"},
      {CommandLine("PCBPACK ").addTyped("/AREA:1;3-5").add(" ").addTyped("/KEEP"),
       "PCBPACK /AREA:1;3-5 /KEEP|"},
      {CommandLine("PCBSTATS /FILE:C:\\PCB\\GEN\\PCBSTATS.DAT /NODE:").addTyped("O'NEIL >X"),
       "PCBSTATS /FILE:C:\\PCB\\GEN\\PCBSTATS.DAT /NODE:O'NEIL >X|"},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    WriteScript(fake.root() / "comspec", "printf '%s|' \"$@\" > comspec.args");
    auto commands =
        MakeCommandProcessor(fake.display, fake.paths, fake.root().string(),
                             {ReadComspecSetting((fake.root() / "comspec").string() + " ")});
    commands->run(c.line);
    EXPECT_EQ(fake.readFile("comspec.args"), c.received) << c.line.text();
  }
}

// The default written out is the default: the first word found on PATH without regard to
// case, backslashes kept as path separators, typed parameters quoted.
TEST(CommandProcessor, TheDefaultShellWrittenOutIsTheDefault) {
  for (const char* setting : {"", "/bin/sh -c", " /bin/sh  -c ", "sh -c", "bash -c", "/bin/dash -c",
                              "/usr/bin/bash -c"}) {
    const std::string name = std::string("\"") + setting + "\"";
    FakePlatform fake;
    std::filesystem::create_directory(fake.root() / "bin");
    WriteScript(fake.root() / "bin" / "pcbstats",
                "printf '%s|' \"$@\" > \"$BELLWORT_TEST_OUT/args\"");
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", ((fake.root() / "bin").string() + ":" + oldPath).c_str(), 1);
    ::setenv("BELLWORT_TEST_OUT", fake.root().c_str(), 1);
    auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string(),
                                         {ReadComspecSetting(setting)});
    commands->run(CommandLine("PCBSTATS /FILE:C:\\PCB\\GEN\\PCBSTATS.DAT /NODE:")
                      .addTyped("3;touch marked")
                      .add(" ")
                      .addTyped("/RESETNODE"));
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(fake.readFile("args"),
              "/FILE:C:\\PCB\\GEN\\PCBSTATS.DAT|/NODE:3;touch|marked|/RESETNODE|")
        << name;
    EXPECT_FALSE(fake.fileExists("marked")) << name;
  }
}

TEST(CommandProcessor, DosPathsReachTheShellWithTheirBackslashes) {
  EXPECT_EQ(KeepBackslashes("PCBSTATS C:\\PCB\\X 'a\\b' \"c\\d\""),
            "PCBSTATS C:\\\\PCB\\\\X 'a\\b' \"c\\\\d\"");
  FakePlatform fake;
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
  commands->run("printf '%s|' C:\\PCB\\GEN 'q\\r' \"s\\t\" > args.txt");
  EXPECT_EQ(fake.readFile("args.txt"), "C:\\PCB\\GEN|q\\r|s\\t|");
}

TEST(CommandProcessor, AQuoteInsideTheOtherKindIsAnOrdinaryCharacter) {
  EXPECT_EQ(KeepBackslashes("ECHO \"Sysop's\" C:\\LOG"), "ECHO \"Sysop's\" C:\\\\LOG");
  EXPECT_EQ(KeepBackslashes("X 'a\"b' C:\\Y"), "X 'a\"b' C:\\\\Y");
  FakePlatform fake;
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
  commands->run("printf '%s|' \"it's\" C:\\PCB 'O'\"'\"'NEIL' 'C:\\X' 'say \"hi' D:\\Z > args.txt");
  EXPECT_EQ(fake.readFile("args.txt"), "it's|C:\\PCB|O'NEIL|C:\\X|say \"hi|D:\\Z|");
}

TEST(CommandProcessor, TheDosShellFallsBackToBinSh) {
  const std::pair<const char*, std::string> cases[] = {
      {"/bin/bash", "/bin/bash"}, {"/nonexistent/shell", "/bin/sh"}, {"", "/bin/sh"}};
  for (const auto& [setting, chosen] : cases) {
    EXPECT_EQ(InteractiveShell(setting), chosen) << setting;
  }
}

TEST(CommandProcessor, AProcessorThatCannotStartIsARunTimeFailure) {
  FakePlatform fake;
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string(),
                                       {ReadComspecSetting("/nonexistent/comspec -c")});
  EXPECT_THROW(commands->run("PCBSM"), RuntimeFailure);
  EXPECT_EQ(fake.display.resumes, 1);
}

// An editor missing beside the program is named to the sysop, who can then put it there.
TEST(CommandProcessor, AMissingEditorIsNamed) {
  FakePlatform fake;
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
  for (const char* line : {"KEYLOOM C:\\BELLWORT.DEF", "SETWELL", "findlst"}) {
    std::string editor = SplitCommandWords(line)[0];
    for (char& c : editor) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    try {
      commands->run(line);
      ADD_FAILURE() << line << " ran";
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.notice(),
                editor + " is missing: there is no " + (fake.root() / editor).string())
          << line;
    }
  }
  EXPECT_EQ(fake.display.suspends, 0);
}

// The sysop is told why a program of the sysop's own did not start.
TEST(CommandProcessor, AComspecThatCannotStartIsNamed) {
  FakePlatform fake;
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string(),
                                       {ReadComspecSetting("/nonexistent/comspec -c")});
  try {
    commands->run("PCBSM");
    ADD_FAILURE() << "PCBSM ran";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.notice(), "BELLWORT_COMSPEC program /nonexistent/comspec is not there");
  }
}

}  // namespace
}  // namespace bellwort
