#include "platform/processes/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/files/unique_fd.h"
#include "platform/terminal/terminal_signals.h"

namespace bellwort {

namespace {

// Between fork and exec only async-signal-safe calls are made; everything is prepared before.
[[noreturn]] void ExecChild(char* const* argv, const ChildSetup& setup, int report) {
  // Ignored signals stay ignored across exec; the child gets the defaults back.
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) {
    ::signal(signal, SIG_DFL);
  }
  int error = 0;
  if (!setup.workingDirectory.empty() && ::chdir(setup.workingDirectory.c_str()) != 0) {
    error = errno;
  }
  if (error == 0 && !setup.inputFile.empty()) {
    const int in = ::open(setup.inputFile.c_str(), O_RDONLY);
    if (in < 0 || ::dup2(in, STDIN_FILENO) < 0) error = errno;
    if (in > STDERR_FILENO) ::close(in);
  }
  if (error == 0 && !setup.outputFile.empty()) {
    const int out = ::open(setup.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(out, STDERR_FILENO) < 0) {
      error = errno;
    }
    if (out > STDERR_FILENO) ::close(out);
  }
  if (error == 0) {
    ::execvp(argv[0], argv);
    error = errno;
  }
  [[maybe_unused]] const ssize_t n = ::write(report, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ChildSetup& setup) {
  if (arguments.empty()) {
    startError_ = ENOENT;
    return;
  }
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  // The environment is changed around the fork only, where no other thread can see it.
  std::vector<std::pair<std::string, std::string>> previous;
  auto remember = [&](const std::string& name) {
    const char* value = std::getenv(name.c_str());
    previous.emplace_back(name, value != nullptr ? std::string(1, '=') + value : "");
  };
  for (const std::string& assignment : setup.setEnvironment) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) continue;
    remember(assignment.substr(0, equals));
    ::setenv(assignment.substr(0, equals).c_str(), assignment.c_str() + equals + 1, 1);
  }
  for (const std::string& name : setup.unsetEnvironment) {
    remember(name);
    ::unsetenv(name.c_str());
  }

  // The child reports a failed exec through a pipe that a successful exec closes.
  int report[2] = {-1, -1};
  if (::pipe2(report, O_CLOEXEC) != 0) {
    startError_ = errno;
  } else {
    UniqueFd reader(report[0]);
    UniqueFd writer(report[1]);
    pid_ = ::fork();
    if (pid_ == 0) ExecChild(argv.data(), setup, writer.get());
    if (pid_ < 0) startError_ = errno;
    writer.reset();
    if (pid_ > 0) {
      WatchChild(pid_);
      int error = 0;
      ssize_t got;
      while ((got = ::read(reader.get(), &error, sizeof error)) < 0 && errno == EINTR) {
      }
      if (got == sizeof error) {
        startError_ = error;
        wait();
      }
    }
  }

  for (auto it = previous.rbegin(); it != previous.rend(); ++it) {
    if (it->second.empty()) {
      ::unsetenv(it->first.c_str());
    } else {
      ::setenv(it->first.c_str(), it->second.c_str() + 1, 1);
    }
  }
}

ChildProcess::~ChildProcess() {
  if (running()) {
    terminate();
    wait();
  }
}

void ChildProcess::reaped(int status) {
  ForgetChild(pid_);
  status_ = status;
  pid_ = -1;
}

bool ChildProcess::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == pid_ || (done < 0 && errno == ECHILD)) {
    reaped(done == pid_ ? status : -1);
    return false;
  }
  return true;
}

int ChildProcess::wait() {
  if (pid_ <= 0) return status_;
  int status = 0;
  pid_t done;
  while ((done = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
  }
  reaped(done == pid_ ? status : -1);
  return status_;
}

void ChildProcess::terminate() {
  if (pid_ > 0) ::kill(pid_, SIGTERM);
}

}  // namespace bellwort
