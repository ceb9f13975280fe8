#include "platform/processes/alert_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/files/unique_fd.h"
#include "platform/processes/program_search.h"

namespace bellwort {

namespace {

// A set environment variable that is not empty.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = "";
  if (::localtime_r(&now, &local) != nullptr) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  }
  return text;
}

void WriteAll(int fd, const std::string& text) {
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

// What the forked processes need, made ready before the fork: after it, only system calls
// run there (this process may have threads of a library, whose locks a fork copies as held).
struct Launch {
  const char* path;
  char* const* argv;
  int input;
  int output;
  int report;  // the write end of the start report: an errno, or closed by a successful exec
  itimerval limit;
};

void OnAlarm(int) {}

// The dispositions and mask the program would get from a shell: this program's own handlers
// and ignored signals (SIGPIPE) are not for it.
void ResetSignals() {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) ::sigaction(signal, &standard, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void ReportAndExit(int report, int error) {
  [[maybe_unused]] const ssize_t n = ::write(report, &error, sizeof error);
  ::_exit(127);
}

// The program's process: its own process group, so the watchdog can end everything it
// started; /dev/null, the log, the log, the start report; no other descriptor of ours.
[[noreturn]] void RunProgram(const Launch& launch) {
  ::setpgid(0, 0);
  const int input = ::fcntl(launch.input, F_DUPFD, 10);
  const int output = ::fcntl(launch.output, F_DUPFD, 10);
  const int report = ::fcntl(launch.report, F_DUPFD, 10);
  if (input < 0 || output < 0 || report < 0) ReportAndExit(launch.report, errno);
  if (::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(output, 2) < 0 ||
      ::dup2(report, 3) < 0) {
    ReportAndExit(report, errno);
  }
  ::fcntl(3, F_SETFD, FD_CLOEXEC);
  if (::close_range(4, ~0U, 0) != 0) {
    for (int fd = 4; fd < 1024; ++fd) ::close(fd);
  }
  ::execv(launch.path, launch.argv);
  ReportAndExit(3, errno);
}

// The watchdog: a session of its own without a terminal, the program's parent, which reaps
// it, and asks it to end when the time is up, then makes it.
[[noreturn]] void Watch(const Launch& launch) {
  ::setsid();
  ResetSignals();
  const pid_t program = ::fork();
  if (program < 0) ReportAndExit(launch.report, errno);
  if (program == 0) RunProgram(launch);
  ::setpgid(program, program);
  ::close(launch.report);
  struct sigaction alarm {};
  alarm.sa_handler = OnAlarm;
  sigemptyset(&alarm.sa_mask);
  ::sigaction(SIGALRM, &alarm, nullptr);  // no SA_RESTART: the alarm ends the wait
  int status = 0;
  ::setitimer(ITIMER_REAL, &launch.limit, nullptr);
  if (::waitpid(program, &status, 0) == program) ::_exit(0);
  ::kill(-program, SIGTERM);
  itimerval grace{};
  grace.it_value.tv_sec = 2;
  ::setitimer(ITIMER_REAL, &grace, nullptr);
  if (::waitpid(program, &status, 0) == program) ::_exit(0);
  ::kill(-program, SIGKILL);
  while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
  }
  ::_exit(0);
}

class LinuxAlertProgram : public AlertProgram {
 public:
  LinuxAlertProgram(std::string program, std::string logPath, double timeLimitSeconds)
      : program_(std::move(program)), logPath_(std::move(logPath)) {
    const double limit = std::max(timeLimitSeconds, 0.001);
    limit_.it_value.tv_sec = static_cast<time_t>(limit);
    limit_.it_value.tv_usec =
        static_cast<suseconds_t>(std::lround((limit - std::floor(limit)) * 1e6) % 1000000);
    if (program_.find('/') != std::string::npos && !program_.starts_with('/')) {
      std::error_code error;
      const std::filesystem::path absolute = std::filesystem::absolute(program_, error);
      if (!error) program_ = absolute.string();
    }
  }

  std::optional<std::string> start(const std::vector<std::string>& arguments) override {
    if (program_.empty()) return std::nullopt;
    std::optional<std::string> logProblem;
    UniqueFd log = openLog(logProblem);
    std::string line = program_;
    for (const std::string& argument : arguments) line += " " + argument;
    WriteAll(log.get(), Timestamp() + " " + line + "\n");

    std::optional<std::string> problem = launch(arguments, log.get());
    if (problem) {
      WriteAll(log.get(), Timestamp() + " " + *problem + "\n");
      return problem;
    }
    return logProblem;
  }

 private:
  // The log, made with its directories for the user alone; /dev/null when it cannot be.
  UniqueFd openLog(std::optional<std::string>& problem) const {
    if (!logPath_.empty()) {
      const std::filesystem::path path(logPath_);
      std::error_code ignored;
      if (std::filesystem::create_directories(path.parent_path(), ignored)) {
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all,
                                     ignored);
      }
      UniqueFd log(::open(logPath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
      if (log) return log;
      problem = "alert command log " + logPath_ + ": " + std::strerror(errno);
    } else {
      problem = "no alert command log (neither XDG_STATE_HOME nor HOME is set)";
    }
    return UniqueFd(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  }

  std::optional<std::string> launch(const std::vector<std::string>& arguments, int log) {
    const std::string path = FindProgram(program_);
    if (path.empty()) return "alert command " + program_ + " not started: not found";
    const auto failed = [this](int error) {
      return "alert command " + program_ + " not started: " + std::strerror(error);
    };
    UniqueFd input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!input) return failed(errno);
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) return failed(errno);
    UniqueFd reportRead(ends[0]);
    UniqueFd reportWrite(ends[1]);

    std::vector<std::string> words{program_};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const Launch plan{path.c_str(), argv.data(), input.get(), log, reportWrite.get(), limit_};

    // The first child only starts the watchdog and goes, so the watchdog belongs to nobody
    // here and this process never has a child left to reap.
    const pid_t first = ::fork();
    if (first < 0) return failed(errno);
    if (first == 0) {
      const pid_t watchdog = ::fork();
      if (watchdog < 0) ReportAndExit(plan.report, errno);
      if (watchdog == 0) Watch(plan);
      ::_exit(0);
    }
    reportWrite.reset();
    int status = 0;
    while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
    }
    pollfd report{reportRead.get(), POLLIN, 0};
    int ready = 0;
    do {
      ready = ::poll(&report, 1, kAlertProgramStartWaitMs);
    } while (ready < 0 && errno == EINTR);
    // No answer yet: the program is still being started; it is not waited for any longer.
    if (ready <= 0) return std::nullopt;
    int error = 0;
    ssize_t got = 0;
    do {
      got = ::read(reportRead.get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof error)) return failed(error);
    return std::nullopt;
  }

  std::string program_;
  std::string logPath_;
  itimerval limit_{};
};

}  // namespace

std::string AlertProgramLogPath() {
  if (const auto state = Variable("XDG_STATE_HOME")) {
    return *state + "/bellwort/alert-command.log";
  }
  if (const auto home = Variable("HOME")) return *home + "/.local/state/bellwort/alert-command.log";
  return {};
}

std::unique_ptr<AlertProgram> MakeAlertProgram(std::string_view setting, std::string logPath,
                                               double timeLimitSeconds) {
  return std::make_unique<LinuxAlertProgram>(std::string(setting), std::move(logPath),
                                             timeLimitSeconds);
}

}  // namespace bellwort
