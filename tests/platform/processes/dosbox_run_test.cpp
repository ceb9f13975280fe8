// Command lines run by DOS itself in the real DOSBox, without a display, on tiny DOS programs
// assembled from tests/fixtures/dos with nasm.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/processes/linux_command_processor.h"
#include "platform/services/runtime_failure.h"
#include "testkit/fake_platform.h"

namespace bellwort {
namespace {

using testing::FakePlatform;

// Sets an environment variable for the life of the object.
class Setting {
 public:
  Setting(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~Setting() {
    if (had_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// A board on drive C: in a temporary directory, its DOS programs assembled into NODE3, and
// the command processor that runs lines in DOSBox, writing what it shows to a file.
struct DosBoxBoard {
  FakePlatform fake;
  Setting display{"DISPLAY", nullptr};
  Setting wayland{"WAYLAND_DISPLAY", nullptr};
  std::filesystem::path home = fake.root() / "home";
  std::filesystem::path temporary = fake.root() / "tmp";
  Setting homeSetting{"HOME", home.c_str()};
  Setting tmpdirSetting{"TMPDIR", temporary.c_str()};
  int screen = -1;

  DosBoxBoard() {
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(temporary);
    std::filesystem::create_directories(fake.root() / "NODE3");
    for (const char* program : {"args", "hello", "forever"}) {
      const std::string source =
          std::string(BELLWORT_SOURCE_DIR) + "/tests/fixtures/dos/" + program + ".asm";
      std::string target = (fake.root() / "NODE3" / program).string() + ".com";
      const std::string command = "nasm -f bin -o '" + target + "' '" + source + "'";
      if (std::system(command.c_str()) != 0) ADD_FAILURE() << "nasm failed: " << command;
    }
    screen = ::open((fake.root() / "screen").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  ~DosBoxBoard() { ::close(screen); }
  std::unique_ptr<CommandProcessor> processor(const std::string& shell = "/bin/sh",
                                              const std::string& comspec = "dosbox") {
    return MakeCommandProcessor(fake.display, fake.paths, fake.root().string(),
                                {ReadComspecSetting(comspec), InteractiveShell(shell)}, screen);
  }
};

TEST(DosBoxRun, TheLineReachesTheDosProgramAsTypedInTheCurrentDirectory) {
  ASSERT_EQ(std::system("command -v dosbox >/dev/null && command -v nasm >/dev/null"), 0)
      << "these tests need dosbox and nasm (tools/setup.sh installs them)";
  DosBoxBoard board;
  auto commands = board.processor();
  commands->run("CD C:\\NODE3");
  commands->run(CommandLine("ARGS ").addTyped("/AREA:1;3-5").add(" ").addTyped("/KEEP 50%"));
  EXPECT_EQ(board.fake.readFile("NODE3/ARGS.TXT"), "/AREA:1;3-5 /KEEP 50%\r\nC:\\NODE3\r\n");
  EXPECT_EQ(board.fake.display.suspends, 1);
  EXPECT_EQ(board.fake.display.resumes, 1);
  // What DOS wrote on standard output is on the screen, each byte as its glyph.
  commands->run("HELLO");
  EXPECT_EQ(board.fake.readFile("screen"), "PACKED 12 CONFERENCES\r\n        \u2190[31m\u2554\r\n");
  // Nothing is left behind: no DOSBox files, no configuration in the home directory.
  EXPECT_TRUE(std::filesystem::is_empty(board.temporary));
  EXPECT_TRUE(std::filesystem::is_empty(board.home));
}

TEST(DosBoxRun, AProgramThatNeedsAWindowIsRefusedWithoutADisplay) {
  DosBoxBoard board;
  auto commands = board.processor();
  try {
    commands->run(CommandLine("PCBSETUP").needsScreen());
    ADD_FAILURE() << "PCBSETUP ran";
  } catch (const RuntimeFailure& failure) {
    EXPECT_TRUE(failure.refused());
    EXPECT_EQ(failure.notice(), "PCBSETUP needs DOSBox's window, and there is no display");
  }
  EXPECT_EQ(board.fake.display.suspends, 0);
}

// Without a display DOSBox could show no prompt: the DOS shell key opens the sysop's shell.
TEST(DosBoxRun, TheDosShellWithoutADisplayIsTheInteractiveShell) {
  DosBoxBoard board;
  const std::filesystem::path shell = board.fake.root() / "shell";
  board.fake.writeFile("shell", "#!/bin/sh\necho ran > \"$0.out\"\n");
  std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
  auto commands = board.processor(shell.string());
  commands->shell();
  EXPECT_EQ(board.fake.readFile("shell.out"), "ran\n");
  EXPECT_EQ(board.fake.display.resumes, 1);
}

TEST(DosBoxRun, AMissingDosBoxIsNamed) {
  DosBoxBoard board;
  Setting path{"PATH", (board.fake.root() / "no-programs-here").c_str()};
  auto commands = board.processor();
  try {
    commands->run("PCBNUM");
    ADD_FAILURE() << "PCBNUM ran";
  } catch (const RuntimeFailure& failure) {
    EXPECT_FALSE(failure.refused());
    EXPECT_EQ(failure.notice(), "dosbox is not installed: apt install dosbox");
  }
}

TEST(DosBoxRun, AConfigurationFileThatCannotBeReadIsRefusedAtStart) {
  EXPECT_THROW(ReadComspecSetting("dosbox:/nonexistent/pcb.conf"), std::invalid_argument);
}

// An autoexec longer than DOSBox holds (here the sysop's own [autoexec] with the mounts) would
// end DOSBox at once with status 0 and nothing run: it is refused before DOSBox starts.
TEST(DosBoxRun, AnAutoexecTooLongForDosBoxIsRefusedBeforeTheRun) {
  DosBoxBoard board;
  std::string conf = "[autoexec]\n";
  for (int i = 0; i < 44; ++i) conf += "@rem " + std::string(90, 'x') + "\n";
  board.fake.writeFile("pcb.conf", conf);
  const std::string setting = "dosbox:" + (board.fake.root() / "pcb.conf").string();
  auto commands = board.processor("/bin/sh", setting);
  commands->run("CD C:\\NODE3");
  try {
    commands->run("ARGS /X");
    ADD_FAILURE() << "ARGS ran";
  } catch (const RuntimeFailure& failure) {
    EXPECT_TRUE(failure.refused());
    EXPECT_EQ(failure.notice().rfind("DOSBox's autoexec would be ", 0), 0u) << failure.notice();
  }
  EXPECT_FALSE(board.fake.fileExists("NODE3/ARGS.TXT"));
  EXPECT_EQ(board.fake.display.suspends, 0);
}

// What DOSBox's log says made it stop reaches the status line, also when it ends with 0.
TEST(DosBoxRun, AnExitToErrorIsAFailureWhateverTheStatus) {
  DosBoxBoard board;
  const std::filesystem::path bin = board.fake.root() / "bin";
  std::filesystem::create_directories(bin);
  board.fake.writeFile("bin/dosbox",
                       "#!/bin/sh\necho 'DOSBox version 0.74-3'\n"
                       "printf 'Exit to error: SYSTEM:Autoexec.bat file overflow\\r\\n'\nexit 0\n");
  std::filesystem::permissions(bin / "dosbox", std::filesystem::perms::owner_all);
  Setting path{"PATH", (bin.string() + ":" + std::getenv("PATH")).c_str()};
  auto commands = board.processor();
  try {
    commands->run("PCBNUM");
    ADD_FAILURE() << "no failure told";
  } catch (const RuntimeFailure& failure) {
    EXPECT_FALSE(failure.refused());
    EXPECT_EQ(failure.notice(), "DOSBox: Exit to error: SYSTEM:Autoexec.bat file overflow");
  }
  EXPECT_EQ(board.fake.display.resumes, 1);
}

}  // namespace
}  // namespace bellwort
