// The command processor on Linux. CD and COPY run in process; the three editors run from
// beside this program; any other line goes to the command processor BELLWORT_COMSPEC chooses:
// the shell (the default), a program of the sysop's own, or DOS itself in DOSBox. The child
// gets the terminal in its normal modes and gives it back when it ends.
#include "platform/processes/linux_command_processor.h"

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/codecs/dos_output.h"
#include "platform/files/posix_io.h"
#include "platform/files/unique_fd.h"
#include "platform/processes/child_process.h"
#include "platform/processes/command_processor_setting.h"
#include "platform/processes/commands.h"
#include "platform/processes/dosbox_plan.h"
#include "platform/processes/program_search.h"
#include "platform/processes/shell_line.h"
#include "platform/services/runtime_failure.h"

namespace bellwort {

namespace {

// Shows a prompt below what a program left and waits for one key on the terminal, which is
// still the child's (cooked): the key is read alone, unechoed, and what else it sent dropped.
void HoldUntilAKey(int screen) {
  static constexpr std::string_view kPrompt = "\r\n[ Press Any Key To Return To Bellwort ]";
  WriteFully(screen, kPrompt.data(), kPrompt.size());
  const UniqueFd terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  termios saved{};
  if (!terminal.valid() || ::tcgetattr(terminal.get(), &saved) != 0) return;
  termios single = saved;
  single.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  single.c_cc[VMIN] = 1;
  single.c_cc[VTIME] = 0;
  ::tcsetattr(terminal.get(), TCSANOW, &single);
  char key = 0;
  while (::read(terminal.get(), &key, 1) < 0 && errno == EINTR) {
  }
  ::usleep(50000);  // the rest of a key sequence
  ::tcflush(terminal.get(), TCIFLUSH);
  ::tcsetattr(terminal.get(), TCSANOW, &saved);
}

// The longest part of a captured output that is shown: its end, where a result stands.
constexpr std::size_t kMostOutputShown = 256 * 1024;
// The most of the sysop's DOSBox configuration file that is read for its [autoexec].
constexpr std::size_t kLongestDosBoxConfiguration = 1 << 20;

std::string EditorName(const std::string& word) {
  std::string name = word;
  if (name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".EXE") == 0) {
    name.resize(name.size() - 4);
  }
  for (const char* editor : {"keyloom", "setwell", "findlst"}) {
    if (::strcasecmp(name.c_str(), editor) == 0) return editor;
  }
  return {};
}

bool HaveDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

std::string CurrentDirectory() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  return error ? std::string(".") : here.string();
}

std::string ReadWhole(const std::string& path, std::size_t most) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff from =
      size > static_cast<std::streamoff>(most) ? size - static_cast<std::streamoff>(most) : 0;
  in.seekg(from);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) {
    throw RuntimeFailure(dos_error::kWriteFault, "cannot write " + path,
                         "cannot write the DOSBox files in " + path);
  }
}

// A directory of this run's own, removed with everything in it at the end.
class PrivateDirectory {
 public:
  PrivateDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/bellwort-dosbox-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      const int error = errno;
      throw RuntimeFailure(
          DosPaths::errorFromErrno(error, pattern), "cannot make " + pattern,
          "cannot make a directory for DOSBox: " + std::string(std::strerror(error)));
    }
    path_ = pattern;
  }
  ~PrivateDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The child that a Ctrl+C ends while it runs (DOSBox without a window reads no keys at all).
volatile sig_atomic_t gInterruptedChild = 0;

void EndChildOnInterrupt(int) {
  if (gInterruptedChild > 0) ::kill(static_cast<pid_t>(gInterruptedChild), SIGTERM);
}

// The shell ends with 127 when it found no command by the line's first word, and with 126
// when it found one it cannot run.
void TellWhyItDidNotRun(const std::string& program, int status) {
  if (!WIFEXITED(status)) return;
  if (WEXITSTATUS(status) == 127) throw CommandRefused(program + " was not found; nothing ran");
  if (WEXITSTATUS(status) == 126) throw CommandRefused(program + " cannot be run; nothing ran");
}

struct ChildRun {
  std::vector<std::string> arguments;
  ChildSetup setup;
  bool interruptEnds = false;
  std::string missing;     // the sysop's message when the program is not there
  std::string notStarted;  // and when it cannot be started otherwise ("": none)
};

class LinuxCommandProcessor : public CommandProcessor {
 public:
  LinuxCommandProcessor(Display& display, const DosPaths& paths, std::string siblingDirectory,
                        CommandSettings settings, int screen)
      : display_(display),
        paths_(paths),
        siblingDirectory_(std::move(siblingDirectory)),
        comspec_(std::move(settings.comspec)),
        shell_(std::move(settings.shell)),
        screen_(screen) {}

  using CommandProcessor::run;

  void run(const CommandLine& line) override {
    const std::string& text = line.text();
    if (RunBuiltIn(paths_, text)) return;
    ranInWindow_ = false;
    std::vector<std::string> words = SplitCommandWords(text);
    if (words.empty()) return;
    if (const std::string editor = EditorName(words[0]); !editor.empty()) {
      // The editors take DOS names as arguments, so they are started without a shell that
      // would read the backslashes as escapes.
      words[0] = siblingDirectory_ + "/" + editor;
      if (!IsExecutableFile(words[0])) {
        throw RuntimeFailure(dos_error::kFileNotFound, "cannot start " + words[0],
                             editor + " is missing: there is no " + words[0]);
      }
      runInTerminal({words, {}, false, "", editor + " cannot be started"});
      return;
    }
    switch (comspec_.kind) {
      case ComspecSetting::Kind::kDefaultShell: {
        std::vector<std::string> arguments = comspec_.words;
        arguments.push_back(DefaultShellLine(line));
        const std::string shell = "the shell " + arguments[0];
        const int status =
            runInTerminal({arguments, {}, false, shell + " is not there", shell + " cannot start"});
        // The shell's word that the command is not there flashes by when nothing holds the
        // screen after it; the sysop is told instead.
        if (line.noKeyAfter()) TellWhyItDidNotRun(words[0], status);
        return;
      }
      case ComspecSetting::Kind::kOwnProgram: {
        std::vector<std::string> arguments = comspec_.words;
        arguments.push_back(text);
        const std::string program = "BELLWORT_COMSPEC program " + arguments[0];
        runInTerminal({arguments, {}, false, program + " is not there", program + " cannot start"});
        return;
      }
      case ComspecSetting::Kind::kDosBox: runDosBox(line); return;
    }
  }

  void shell() override {
    // CD and COPY stay the monitor's own; only a window can show an interactive DOSBox.
    ranInWindow_ = false;
    if (comspec_.kind == ComspecSetting::Kind::kDosBox && HaveDisplay()) {
      runDosBox(CommandLine());
      return;
    }
    runInTerminal({{shell_}, {}, false, "", ""});
  }

  bool ranInWindow() const override { return ranInWindow_; }

 private:
  void runDosBox(const CommandLine& line) {
    // A program that only writes output runs without a window even on a display: DOSBox's
    // window would close before its output could be read, and in the terminal it stays.
    const bool display = HaveDisplay() && !(line.outputOnly() && !line.text().empty());
    if (line.screenNeeded() && !display) {
      const std::vector<std::string> words = SplitCommandWords(line.text());
      throw CommandRefused(words[0] + " needs DOSBox's window, and there is no display");
    }
    const std::string missing = "dosbox is not installed: apt install dosbox";
    if (FindProgram("dosbox").empty())
      throw RuntimeFailure(dos_error::kFileNotFound, missing, missing);
    PrivateDirectory work;
    const std::size_t sysopAutoexec =
        comspec_.dosboxConfiguration.empty()
            ? 0
            : AutoexecBytes(ReadWhole(comspec_.dosboxConfiguration, kLongestDosBoxConfiguration));
    const DosBoxPlan plan =
        PlanDosBoxRun({paths_.drives(), CurrentDirectory(), line.text(), work.path(),
                       comspec_.dosboxConfiguration, display, sysopAutoexec});
    if (!plan.refusal.empty()) throw CommandRefused(plan.refusal);
    ranInWindow_ = display;
    WriteFile(plan.settingsFile, plan.settings);
    WriteFile(plan.autoexecFile, plan.autoexec);
    if (!plan.captureDirectory.empty()) ::mkdir(plan.captureDirectory.c_str(), 0700);
    ChildSetup setup;
    setup.workingDirectory = work.path();
    setup.inputFile = "/dev/null";
    setup.outputFile = plan.logFile;
    setup.setEnvironment = plan.environment;
    std::string failure;
    runInTerminal({plan.arguments, setup, !display, missing, "dosbox cannot be started"}, [&] {
      std::string shown;
      if (!plan.captureFile.empty()) {
        shown = DosOutputForTerminal(ReadWhole(plan.captureFile, kMostOutputShown));
      }
      // DOSBox says on its log why it could not run at all, whatever its exit status says
      // (it ends with 0 after some of them).
      std::istringstream log(ReadWhole(plan.logFile, kMostOutputShown));
      for (std::string entry; std::getline(log, entry);) {
        if (!entry.empty() && entry.back() == '\r') entry.pop_back();
        if (entry.find("Exit to error") != std::string::npos) {
          shown += DosOutputForTerminal("DOSBox: " + entry + "\n");
          if (failure.empty()) failure = "DOSBox: " + entry;
        }
      }
      if (!shown.empty()) WriteFully(screen_, shown.data(), shown.size());
      // Output captured from a DOS program is all the sysop sees of it; where the monitor
      // asks for no key after the program, it would be gone before it could be read.
      if (!shown.empty() && line.noKeyAfter()) HoldUntilAKey(screen_);
    });
    if (!failure.empty()) {
      throw RuntimeFailure(dos_error::kGeneralFailure, "DOSBox ended with an error", failure);
    }
  }

  // Hands the terminal to the child until it ends; whileSuspended runs after its end, with
  // the terminal still the child's. Returns the wait status.
  int runInTerminal(const ChildRun& run, const std::function<void()>& whileSuspended = {}) {
    display_.suspend();
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction interrupt = ignore;
    if (run.interruptEnds) interrupt.sa_handler = EndChildOnInterrupt;
    ::sigaction(SIGINT, &interrupt, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);

    int startError = 0;
    {
      ChildProcess child(run.arguments, run.setup);
      startError = child.startError();
      gInterruptedChild = child.pid() > 0 ? static_cast<sig_atomic_t>(child.pid()) : 0;
      status_ = child.wait();
      gInterruptedChild = 0;
    }
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    if (startError == 0 && whileSuspended) whileSuspended();
    display_.resume();
    if (startError != 0) {
      const std::string& program = run.arguments.empty() ? std::string() : run.arguments[0];
      std::string notice;
      if (startError == ENOENT && !run.missing.empty()) {
        notice = run.missing;
      } else if (!run.notStarted.empty()) {
        notice = run.notStarted + ": " + std::strerror(startError);
      }
      throw RuntimeFailure(DosPaths::errorFromErrno(startError, program), "cannot start " + program,
                           notice);
    }
    return status_;
  }

  Display& display_;
  const DosPaths& paths_;
  std::string siblingDirectory_;
  ComspecSetting comspec_;
  std::string shell_;
  int screen_;
  int status_ = 0;
  bool ranInWindow_ = false;
};

}  // namespace

std::string InteractiveShell(std::string_view setting) {
  // A SHELL that names no program falls back to /bin/sh rather than losing the DOS shell.
  const std::string shell(setting);
  const bool usable = !shell.empty() && ::access(shell.c_str(), X_OK) == 0;
  return usable ? shell : "/bin/sh";
}

std::unique_ptr<CommandProcessor> MakeCommandProcessor(Display& display, const DosPaths& paths,
                                                       std::string siblingDirectory,
                                                       CommandSettings settings, int screen) {
  return std::make_unique<LinuxCommandProcessor>(display, paths, std::move(siblingDirectory),
                                                 std::move(settings), screen);
}

}  // namespace bellwort
