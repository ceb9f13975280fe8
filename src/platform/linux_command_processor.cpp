// The command processor on Linux. CD and COPY run in process; the three editors run from
// beside this program; any other line goes to BELLWORT_COMSPEC as one string, with its
// first word found on PATH without regard to case, as DOS finds its programs. The child
// gets the terminal in its normal modes and gives it back when it ends.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/commands.h"
#include "platform/linux_services.h"
#include "platform/runtime_failure.h"
#include "platform/unique_fd.h"

namespace bellwort {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// The program of PATH whose name equals word: exactly first, then ignoring case.
std::string FindOnPath(const std::string& word) {
  if (word.find('/') != std::string::npos) return {};
  const char* path = std::getenv("PATH");
  const std::vector<std::string> directories = [&] {
    std::vector<std::string> out;
    std::string current;
    for (const char* p = path ? path : "/usr/bin:/bin";; ++p) {
      if (*p == ':' || *p == '\0') {
        out.push_back(current.empty() ? "." : current);
        current.clear();
        if (*p == '\0') break;
      } else {
        current.push_back(*p);
      }
    }
    return out;
  }();
  for (const std::string& directory : directories) {
    if (IsExecutableFile(directory + "/" + word)) return {};  // the shell finds it as it is
  }
  for (const std::string& directory : directories) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) continue;
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
      if (::strcasecmp(entry->d_name, word.c_str()) == 0 &&
          IsExecutableFile(directory + "/" + entry->d_name)) {
        found = directory + "/" + entry->d_name;
        break;
      }
    }
    ::closedir(dir);
    if (!found.empty()) return found;
  }
  return {};
}

// Quotes a path for the shell when it holds anything but plain characters.
std::string ShellWord(const std::string& word) {
  bool plain = !word.empty();
  for (char c : word) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' ||
          c == '-' || c == '+')) {
      plain = false;
    }
  }
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted.push_back(c);
    }
  }
  return quoted + "'";
}

}  // namespace

std::string InteractiveShell() {
  // A SHELL that names no program falls back to /bin/sh rather than losing the DOS shell.
  const char* shell = std::getenv("SHELL");
  const bool usable = shell != nullptr && *shell != '\0' && ::access(shell, X_OK) == 0;
  return usable ? shell : "/bin/sh";
}

std::string KeepBackslashes(std::string_view line) {
  // In a DOS command line a backslash is a path separator, never an escape; the shell must
  // see it doubled, except inside single quotes, where it is taken as it stands. Inside
  // quotes of one kind a quote of the other kind is an ordinary character.
  std::string out;
  char quote = 0;
  for (char c : line) {
    if (c == '\'' || c == '"') {
      if (quote == 0) {
        quote = c;
      } else if (quote == c) {
        quote = 0;
      }
    }
    if (c == '\\' && quote != '\'') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

namespace {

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

class LinuxCommandProcessor : public CommandProcessor {
 public:
  LinuxCommandProcessor(Display& display, const DosPaths& paths, std::string siblingDirectory)
      : display_(display), paths_(paths), siblingDirectory_(std::move(siblingDirectory)) {}

  void run(std::string_view commandLine) override {
    if (RunBuiltIn(paths_, commandLine)) return;
    std::vector<std::string> words = SplitCommandWords(commandLine);
    if (words.empty()) return;
    const std::string editor = EditorName(words[0]);
    if (!editor.empty()) {
      // The editors take DOS names as arguments, so they are started without a shell that
      // would read the backslashes as escapes.
      words[0] = siblingDirectory_ + "/" + editor;
      runChild(words);
      return;
    }
    std::string line(commandLine);
    // Only the default shell gets the first word turned into a Linux program; a runner of
    // the sysop's own (a DOS emulator, say) gets the line exactly as the board wrote it.
    const char* setting = std::getenv("BELLWORT_COMSPEC");
    const bool defaultShell = setting == nullptr || *setting == '\0';
    if (const std::string found = defaultShell ? FindOnPath(words[0]) : std::string();
        !found.empty()) {
      const std::size_t start = line.find(words[0]);
      line.replace(start, words[0].size(), ShellWord(found));
    }
    if (defaultShell) line = KeepBackslashes(line);
    std::vector<std::string> argv = comspec();
    argv.push_back(line);
    runChild(argv);
  }

  void shell() override { runChild({InteractiveShell()}); }

 private:
  static std::vector<std::string> comspec() {
    const char* setting = std::getenv("BELLWORT_COMSPEC");
    std::vector<std::string> words =
        SplitCommandWords(setting != nullptr && *setting != '\0' ? setting : "/bin/sh -c");
    if (words.empty()) words = {"/bin/sh", "-c"};
    return words;
  }

  void runChild(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    display_.suspend();
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);

    // The child reports a failed exec through a pipe that a successful exec closes.
    int report[2] = {-1, -1};
    const bool piped = ::pipe2(report, O_CLOEXEC) == 0;
    UniqueFd reportReader(report[0]);
    UniqueFd reportWriter(report[1]);
    const pid_t child = ::fork();
    if (child == 0) {
      ::signal(SIGINT, SIG_DFL);
      ::signal(SIGQUIT, SIG_DFL);
      ::signal(SIGTERM, SIG_DFL);
      ::signal(SIGHUP, SIG_DFL);
      // Ignored signals stay ignored across exec; the child gets the defaults back.
      ::signal(SIGPIPE, SIG_DFL);
      ::signal(SIGXFSZ, SIG_DFL);
      ::execvp(argv[0], argv.data());
      const int error = errno;
      if (piped) [[maybe_unused]]
        const ssize_t n = ::write(reportWriter.get(), &error, sizeof error);
      ::_exit(127);
    }
    int execError = child < 0 ? errno : 0;
    if (piped) {
      reportWriter.reset();
      if (child > 0) {
        ssize_t got;
        while ((got = ::read(reportReader.get(), &execError, sizeof execError)) < 0 &&
               errno == EINTR) {
        }
        if (got != sizeof execError) execError = 0;
      }
      reportReader.reset();
    }
    if (child > 0) {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    display_.resume();
    if (execError != 0) {
      throw RuntimeFailure(DosPaths::errorFromErrno(execError, words[0]),
                           "cannot start " + words[0]);
    }
  }

  Display& display_;
  const DosPaths& paths_;
  std::string siblingDirectory_;
};

}  // namespace

std::unique_ptr<CommandProcessor> MakeCommandProcessor(Display& display, const DosPaths& paths,
                                                       std::string siblingDirectory) {
  return std::make_unique<LinuxCommandProcessor>(display, paths, std::move(siblingDirectory));
}

}  // namespace bellwort
