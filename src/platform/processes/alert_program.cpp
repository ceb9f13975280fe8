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

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// The log, opened without following a link and only when it is a plain file.
int OpenLogAt(int folder, const char* name) {
  const int fd = ::openat(
      folder, name, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

// The log as both processes write it: when it would pass kAlertLogLimit it becomes NAME.1
// (in place of an older one) and a new log begins, so a program that floods leaves the last
// one or two megabytes of what it wrote and never fills the disk. Only system calls, so the
// watchdog may use it after the fork.
struct LogFile {
  int folder = -1;  // the log's folder; -1 when the log is /dev/null
  const char* name = nullptr;
  const char* older = nullptr;
  int fd = -1;
};

void WriteToLog(LogFile& log, const char* data, std::size_t size) {
  struct stat info {};
  if (log.folder >= 0 && ::fstat(log.fd, &info) == 0 && info.st_size > 0 &&
      static_cast<std::uint64_t>(info.st_size) + size > kAlertLogLimit) {
    const int fresh = ::renameat(log.folder, log.name, log.folder, log.older) == 0
                          ? OpenLogAt(log.folder, log.name)
                          : -1;
    if (fresh >= 0) {
      ::close(log.fd);
      log.fd = fresh;
    } else {
      [[maybe_unused]] const int emptied = ::ftruncate(log.fd, 0);
    }
  }
  WriteAll(log.fd, data, size);
}

void WriteToLog(LogFile& log, const std::string& text) {
  WriteToLog(log, text.data(), text.size());
}

// What the forked processes need, made ready before the fork: after it, only system calls
// run there (this process may have threads of a library, whose locks a fork copies as held).
struct Launch {
  const char* path;
  char* const* argv;
  int input;
  int output;  // the program's output: the write end of the pipe the watchdog reads
  int report;  // the write end of the start report: an errno, or closed by a successful exec
  LogFile log;
  timespec limit;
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

timespec Now() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

timespec Later(timespec from, timespec by) {
  from.tv_sec += by.tv_sec;
  from.tv_nsec += by.tv_nsec;
  if (from.tv_nsec >= 1000000000) {
    from.tv_sec += 1;
    from.tv_nsec -= 1000000000;
  }
  return from;
}

// Milliseconds until the deadline, at least 0 and rounded up.
int MillisecondsUntil(timespec deadline) {
  const timespec now = Now();
  const long long left = (static_cast<long long>(deadline.tv_sec) - now.tv_sec) * 1000000000LL +
                         (deadline.tv_nsec - now.tv_nsec);
  if (left <= 0) return 0;
  return static_cast<int>(std::min<long long>((left + 999999) / 1000000, 1 << 30));
}

// Copies the program's output to the log until every writer has closed it (true) or the
// deadline has come (false).
bool RelayUntil(LogFile& log, int from, timespec deadline) {
  char buffer[16384];
  for (;;) {
    pollfd output{from, POLLIN, 0};
    const int ready = ::poll(&output, 1, MillisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return false;
    if (ready < 0) return true;
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return true;
    WriteToLog(log, buffer, static_cast<std::size_t>(got));
  }
}

// Waits for the program until the deadline: true when it has ended.
bool ReapUntil(pid_t program, timespec deadline) {
  const int wait = MillisecondsUntil(deadline);
  if (wait <= 0) return false;
  itimerval alarm{};
  alarm.it_value.tv_sec = wait / 1000;
  alarm.it_value.tv_usec = (wait % 1000) * 1000;
  ::setitimer(ITIMER_REAL, &alarm, nullptr);
  int status = 0;
  const bool ended = ::waitpid(program, &status, 0) == program;
  alarm = {};
  ::setitimer(ITIMER_REAL, &alarm, nullptr);
  return ended;
}

// The watchdog: a session of its own without a terminal, the program's parent, which reaps
// it, copies what it writes to the log, and asks it to end when the time is up, then makes it.
[[noreturn]] void Watch(const Launch& launch) {
  ::setsid();
  ResetSignals();
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) ReportAndExit(launch.report, errno);
  Launch forProgram = launch;
  forProgram.output = ends[1];
  const pid_t program = ::fork();
  if (program < 0) ReportAndExit(launch.report, errno);
  if (program == 0) RunProgram(forProgram);
  ::setpgid(program, program);
  ::close(launch.report);
  ::close(ends[1]);
  struct sigaction alarm {};
  alarm.sa_handler = OnAlarm;
  sigemptyset(&alarm.sa_mask);
  ::sigaction(SIGALRM, &alarm, nullptr);  // no SA_RESTART: the alarm ends the wait
  LogFile log = launch.log;
  const timespec deadline = Later(Now(), launch.limit);
  if (RelayUntil(log, ends[0], deadline) && ReapUntil(program, deadline)) ::_exit(0);
  ::kill(-program, SIGTERM);
  const timespec grace = Later(Now(), timespec{2, 0});
  RelayUntil(log, ends[0], grace);
  if (ReapUntil(program, grace)) ::_exit(0);
  ::kill(-program, SIGKILL);
  int status = 0;
  while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
  }
  ::_exit(0);
}

class LinuxAlertProgram : public AlertProgram {
 public:
  LinuxAlertProgram(std::string program, std::string logPath, double timeLimitSeconds)
      : program_(std::move(program)), logPath_(std::move(logPath)) {
    const double limit = std::max(timeLimitSeconds, 0.001);
    limit_.tv_sec = static_cast<time_t>(limit);
    limit_.tv_nsec = static_cast<long>(std::lround((limit - std::floor(limit)) * 1e9) % 1000000000);
    if (program_.find('/') != std::string::npos && !program_.starts_with('/')) {
      std::error_code error;
      const std::filesystem::path absolute = std::filesystem::absolute(program_, error);
      if (!error) program_ = absolute.string();
    }
  }

  std::optional<std::string> start(const std::vector<std::string>& arguments) override {
    if (program_.empty()) return std::nullopt;
    std::optional<std::string> logProblem;
    OpenedLog log;
    openLog(log, logProblem);
    std::string line = program_;
    for (const std::string& argument : arguments) line += " " + argument;
    WriteToLog(log.file, Timestamp() + " " + line + "\n");

    std::optional<std::string> problem = launch(arguments, log.file);
    if (problem) {
      WriteToLog(log.file, Timestamp() + " " + *problem + "\n");
      return problem;
    }
    return logProblem;
  }

 private:
  // The log and its folder for as long as a start writes to it.
  struct OpenedLog {
    UniqueFd folder;
    std::string name;
    std::string older;
    LogFile file;
    OpenedLog() = default;
    OpenedLog(const OpenedLog&) = delete;
    OpenedLog& operator=(const OpenedLog&) = delete;
    ~OpenedLog() {
      if (file.fd >= 0) ::close(file.fd);
    }
  };

  // The log, made with its directories for the user alone; /dev/null when it cannot be.
  void openLog(OpenedLog& log, std::optional<std::string>& problem) const {
    if (!logPath_.empty()) {
      const std::filesystem::path path(logPath_);
      std::error_code ignored;
      if (std::filesystem::create_directories(path.parent_path(), ignored)) {
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all,
                                     ignored);
      }
      const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
      log.folder.reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      log.name = path.filename().string();
      log.older = log.name + ".1";
      log.file = {log.folder.get(), log.name.c_str(), log.older.c_str(),
                  log.folder ? OpenLogAt(log.folder.get(), log.name.c_str()) : -1};
      if (log.file.fd >= 0) return;
      problem = "alert command log " + logPath_ + ": " + std::strerror(errno);
    } else {
      problem = "no alert command log (neither XDG_STATE_HOME nor HOME is set)";
    }
    log.file = {-1, nullptr, nullptr, ::open("/dev/null", O_WRONLY | O_CLOEXEC)};
  }

  std::optional<std::string> launch(const std::vector<std::string>& arguments, const LogFile& log) {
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
    const Launch plan{path.c_str(), argv.data(), input.get(), -1, reportWrite.get(), log, limit_};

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
  timespec limit_{};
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
