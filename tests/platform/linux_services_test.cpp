// The real Linux speaker, printer and command processor, exercised on this machine.
#include "platform/linux_services.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/commands.h"
#include "platform/runtime_failure.h"
#include "platform/shell_line.h"
#include "testkit/fake_platform.h"

namespace bellwort {
namespace {

using testing::FakePlatform;

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class RecordingTerminal : public TerminalControl {
 public:
  void writeControl(std::string_view bytes) override { written += bytes; }
  int ttyDescriptor() const override { return -1; }
  std::string written;
};

TEST(Speaker, FileLogsTonesAndBells) {
  FakePlatform fake;
  RecordingTerminal terminal;
  const auto log = fake.root() / "tones.log";
  auto speaker = MakeSpeaker("file:" + log.string(), terminal);
  speaker->tone(1000, 1);
  speaker->tone(1300, 0.5);
  speaker->bell();
  EXPECT_EQ(Slurp(log), "1000 1\n1300 0.5\nbell\n");
  EXPECT_EQ(terminal.written, "");
}

// A log or printout named by a relative path stays where it was named, whatever CD the
// command processor runs meanwhile.
TEST(Speaker, ARelativeFileStaysPutAfterACd) {
  FakePlatform fake;
  RecordingTerminal terminal;
  std::filesystem::create_directory(fake.root() / "elsewhere");
  auto speaker = MakeSpeaker("file:tones.log", terminal);
  auto printer = MakePrinter("file:printout");
  std::filesystem::current_path(fake.root() / "elsewhere");
  speaker->tone(1000, 0);
  const std::uint8_t byte = 'x';
  EXPECT_EQ(printer->write({&byte, 1}), 0);
  printer->endJob();
  EXPECT_EQ(Slurp(fake.root() / "tones.log"), "1000 0\n");
  EXPECT_EQ(Slurp(fake.root() / "printout"), "x");
  EXPECT_FALSE(std::filesystem::exists(fake.root() / "elsewhere" / "tones.log"));
}

TEST(Speaker, BellAndFallbacksUseTheTerminalBell) {
  RecordingTerminal terminal;
  for (const char* mode : {"bell", "console"}) {
    terminal.written.clear();
    auto speaker = MakeSpeaker(mode, terminal);
    speaker->bell();
    EXPECT_NE(terminal.written.find('\a'), std::string::npos) << mode;
  }
  auto off = MakeSpeaker("off", terminal);
  terminal.written.clear();
  off->bell();
  off->tone(500, 0.1);
  EXPECT_EQ(terminal.written, "");
}

TEST(Speaker, ConsoleOutsideAVirtualConsoleSendsTheBellEscape) {
  RecordingTerminal terminal;
  auto speaker = MakeSpeaker("console", terminal);
  speaker->tone(1000, 1.82);
  // The bell's own pitch and length come back at once, so later bells sound as before.
  EXPECT_EQ(terminal.written, "\x1b[10;1000]\x1b[11;100]\a\x1b[10]\x1b[11]");
}

TEST(Speaker, UnknownSettingIsRefused) {
  RecordingTerminal terminal;
  for (const char* setting : {"loud", "file:"}) {
    EXPECT_THROW(MakeSpeaker(setting, terminal), std::invalid_argument) << setting;
  }
}

TEST(Printer, FileAppendsAndIsReady) {
  FakePlatform fake;
  const auto path = fake.root() / "printout";
  fake.writeFile("printout", "old\n");
  auto printer = MakePrinter("file:" + path.string());
  EXPECT_EQ(printer->status(), 0x90);
  const std::string text = "line\r\n\x0c";
  EXPECT_EQ(printer->write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0);
  printer->endJob();
  EXPECT_EQ(Slurp(path), "old\n" + text);
}

TEST(Printer, MissingDeviceIsNotReady) {
  auto printer = MakePrinter("/nonexistent/lp9");
  EXPECT_NE(printer->status(), 0x90);
  const std::uint8_t byte = 'x';
  EXPECT_EQ(printer->write({&byte, 1}), 21);
}

// A file printer is ready only when its file opens for appending; one that does not is not
// ready, and its first byte is refused as a printer's that is off. A FIFO with no reader is
// one of these, found at once (ENXIO) instead of waiting for a reader.
TEST(Printer, AFileThatCannotBeOpenedForAppendingIsNotReady) {
  FakePlatform fake;
  std::filesystem::create_directory(fake.root() / "dir");
  ASSERT_EQ(::mkfifo((fake.root() / "fifo").c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing directory", (fake.root() / "gone" / "printout").string()},
      {"a directory", (fake.root() / "dir").string()},
      {"FIFO without a reader", (fake.root() / "fifo").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::alarm(10);  // a FIFO that waits for its reader ends the test instead of hanging it
    auto printer = MakePrinter("file:" + c.path);
    EXPECT_EQ(printer->status(), 0x08);
    const std::uint8_t byte = 'x';
    printer->beginJob("Bellwort Security Levels");
    EXPECT_EQ(printer->write({&byte, 1}), 21);
    printer->abandonJob();
    ::alarm(0);
  }
}

// A file that opens but refuses the first bytes (a full disk; /dev/full stands in) is ready
// by its status and fails the printout at its first line, as paper out.
TEST(Printer, AFileRefusingItsFirstBytesFailsAsPaperOut) {
  auto printer = MakePrinter("file:/dev/full");
  EXPECT_EQ(printer->status(), 0x90);
  const std::uint8_t byte = 'x';
  EXPECT_EQ(printer->write({&byte, 1}), 28);
  printer->abandonJob();
}

TEST(Printer, AFifoWithAReaderGetsThePrintout) {
  FakePlatform fake;
  const auto fifo = fake.root() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto printer = MakePrinter("file:" + fifo.string());
  EXPECT_EQ(printer->status(), 0x90);
  const std::string text = "line\r\n";
  EXPECT_EQ(printer->write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0);
  EXPECT_EQ(printer->endJob(), 0);
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), static_cast<ssize_t>(text.size()));
  EXPECT_EQ(std::string(got), text);
  ::close(reader);
}

// A device path names a character device; a regular file or a directory there is refused at
// start, with the file: setting that would append to it, and the file is left as it was. A
// device that is not there yet (a USB printer not plugged in) is taken and not ready.
TEST(Printer, ADevicePathThatIsNoDeviceIsRefusedPointingToFile) {
  FakePlatform fake;
  const auto file = fake.writeFile("printout", "old printout\n");
  std::filesystem::create_directory(fake.root() / "dir");
  for (const std::filesystem::path& path : {file, fake.root() / "dir"}) {
    SCOPED_TRACE(path.string());
    try {
      MakePrinter(path.string());
      ADD_FAILURE() << "taken as a device";
    } catch (const std::invalid_argument& refused) {
      EXPECT_NE(std::string(refused.what()).find("BELLWORT_PRINTER=file:" + path.string()),
                std::string::npos)
          << refused.what();
    }
  }
  EXPECT_EQ(Slurp(file), "old printout\n");
  EXPECT_NE(MakePrinter((fake.root() / "lp9").string())->status(), 0x90);
  EXPECT_EQ(MakePrinter("/dev/full")->status(), 0x90);
}

// A device that refuses bytes for want of space is out of paper, as the lp driver reports
// it (/dev/full stands in for such a printer), whether named or found by auto.
TEST(Printer, ADeviceOutOfPaperGives28) {
  const std::uint8_t byte = 'x';
  EXPECT_EQ(MakePrinter("/dev/full")->write({&byte, 1}), 28);
  EXPECT_EQ(MakeAutoPrinter({"/nonexistent/lp9", "/dev/full"})->write({&byte, 1}), 28);
}

// A device node that is there but cannot be opened (no driver behind it, or no permission)
// is passed over, so auto goes on to the next printer.
TEST(Printer, AutoPassesOverADeviceThatCannotBeOpened) {
  FakePlatform fake;
  const auto dead = fake.root() / "lp0";
  // Root may open whatever is there, so it gets a node without a driver; a user who may not
  // make device nodes gets one without permission.
  if (::mknod(dead.c_str(), S_IFCHR | 0600, ::makedev(240, 254)) != 0) {
    fake.writeFile("lp0", "");
    ::chmod(dead.c_str(), 0);
    if (::access(dead.c_str(), W_OK) == 0) GTEST_SKIP() << "cannot make an unopenable node here";
  }
  const std::uint8_t byte = 'x';
  auto printer = MakeAutoPrinter({dead.string(), "/dev/full"});
  EXPECT_EQ(printer->status(), 0x90);
  EXPECT_EQ(printer->write({&byte, 1}), 28);
}

// The lp drivers' status as the BIOS gives it. A parallel port reports all five lines; a USB
// printer only paper out, selected and no error, its busy and acknowledge lines being absent.
TEST(Printer, DriverStatusBecomesTheBiosStatusByte) {
  struct Case {
    const char* printer;
    int raw;
    bool usb;
    std::uint8_t bios;
  } cases[] = {
      {"parallel, ready", 0xDF, false, 0x90},     {"parallel, busy", 0x5F, false, 0x10},
      {"parallel, paper out", 0xFF, false, 0xB0}, {"parallel, off line", 0xC7, false, 0x88},
      {"parallel, error", 0xD7, false, 0x98},     {"usb, ready", 0x18, true, 0x90},
      {"usb, paper out", 0x38, true, 0xB0},       {"usb, off line", 0x08, true, 0x80},
      {"usb, error", 0x10, true, 0x98},
  };
  for (const Case& c : cases) EXPECT_EQ(BiosPrinterStatus(c.raw, c.usb), c.bios) << c.printer;
}

TEST(Printer, UnknownSettingIsRefused) {
  for (const char* setting : {"lpt1", "file:"}) {
    EXPECT_THROW(MakePrinter(setting), std::invalid_argument) << setting;
  }
}

void WriteScript(const std::filesystem::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), 0755);
}

TEST(CommandProcessor, RunsLinesThroughTheShellWithTheTerminalHandedOver) {
  FakePlatform fake;
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
  commands->run("echo hello > out.txt");
  EXPECT_EQ(Slurp(fake.root() / "out.txt"), "hello\n");
  EXPECT_EQ(fake.display.suspends, 1);
  EXPECT_EQ(fake.display.resumes, 1);
  commands->run("no-such-command-here 2>/dev/null");  // goes on as if it had run
  EXPECT_EQ(fake.display.resumes, 2);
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
    ::setenv("BELLWORT_COMSPEC", ((fake.root() / "comspec").string() + " ").c_str(), 1);
    auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
    ::unsetenv("BELLWORT_COMSPEC");
    commands->run(c.line);
    EXPECT_EQ(fake.readFile("comspec.args"), c.received) << c.line.text();
  }
}

// The default written out is the default: the first word found on PATH without regard to
// case, backslashes kept as path separators, typed parameters quoted.
TEST(CommandProcessor, TheDefaultShellWrittenOutIsTheDefault) {
  for (const char* setting :
       {static_cast<const char*>(nullptr), "", "/bin/sh -c", " /bin/sh  -c "}) {
    const std::string name = setting != nullptr ? std::string("\"") + setting + "\"" : "unset";
    FakePlatform fake;
    std::filesystem::create_directory(fake.root() / "bin");
    WriteScript(fake.root() / "bin" / "pcbstats",
                "printf '%s|' \"$@\" > \"$BELLWORT_TEST_OUT/args\"");
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", ((fake.root() / "bin").string() + ":" + oldPath).c_str(), 1);
    ::setenv("BELLWORT_TEST_OUT", fake.root().c_str(), 1);
    if (setting != nullptr) ::setenv("BELLWORT_COMSPEC", setting, 1);
    auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
    ::unsetenv("BELLWORT_COMSPEC");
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
  const char* saved = std::getenv("SHELL");
  const std::string old = saved != nullptr ? saved : "";
  const std::pair<const char*, std::string> cases[] = {
      {"/bin/bash", "/bin/bash"}, {"/nonexistent/shell", "/bin/sh"}, {"", "/bin/sh"}};
  for (const auto& [setting, chosen] : cases) {
    ::setenv("SHELL", setting, 1);
    EXPECT_EQ(InteractiveShell(), chosen) << setting;
  }
  ::setenv("SHELL", old.c_str(), 1);
}

TEST(CommandProcessor, AProcessorThatCannotStartIsARunTimeFailure) {
  FakePlatform fake;
  ::setenv("BELLWORT_COMSPEC", "/nonexistent/comspec -c", 1);
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
  EXPECT_THROW(commands->run("PCBSM"), RuntimeFailure);
  ::unsetenv("BELLWORT_COMSPEC");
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
  ::setenv("BELLWORT_COMSPEC", "/nonexistent/comspec -c", 1);
  auto commands = MakeCommandProcessor(fake.display, fake.paths, fake.root().string());
  ::unsetenv("BELLWORT_COMSPEC");
  try {
    commands->run("PCBSM");
    ADD_FAILURE() << "PCBSM ran";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.notice(), "BELLWORT_COMSPEC program /nonexistent/comspec is not there");
  }
}

}  // namespace
}  // namespace bellwort
