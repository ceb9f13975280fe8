// Whatever signal ends a program, its terminal is given back first; SIGPIPE and SIGXFSZ end
// nothing and turn into failed writes. Each case runs in a child on its own pseudo-terminal.
#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "platform/files/unique_fd.h"

namespace bellwort {
namespace {

struct Terminal {
  UniqueFd master;
  UniqueFd observer;  // the far side, kept open to look at its modes
  std::string slaveName;
};

Terminal OpenTerminal() {
  Terminal t;
  t.master.reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!t.master || ::grantpt(t.master.get()) != 0 || ::unlockpt(t.master.get()) != 0) return t;
  t.slaveName = ::ptsname(t.master.get());
  t.observer.reset(::open(t.slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  return t;
}

std::string Drain(int fd) {
  std::string out;
  char buffer[4096];
  pollfd wanted{fd, POLLIN, 0};
  while (::poll(&wanted, 1, 50) > 0) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  return out;
}

// In the child: the terminal in raw mode as a program holds it, the handlers installed.
int TakeTerminal(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY);
  termios cooked{};
  ::tcgetattr(fd, &cooked);
  termios raw = cooked;
  ::cfmakeraw(&raw);
  ::tcsetattr(fd, TCSANOW, &raw);
  InstallTerminalSignals(fd, cooked);
  SetTerminalTaken(true);
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  return fd;
}

TEST(TerminalSignals, EverySignalThatEndsTheProgramGivesTheTerminalBack) {
  const std::vector<int> signals = EndingSignals();
  for (const int expected : {SIGUSR1, SIGUSR2, SIGALRM, SIGSYS, SIGTRAP, SIGRTMIN, SIGRTMAX}) {
    EXPECT_NE(std::find(signals.begin(), signals.end(), expected), signals.end()) << expected;
  }
  for (const int signal : signals) {
    SCOPED_TRACE(std::string("signal ") + ::strsignal(signal));
    Terminal terminal = OpenTerminal();
    ASSERT_TRUE(terminal.observer.valid());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TakeTerminal(terminal.slaveName);
      SetRestoreCursor(7, 5);
      ::kill(::getpid(), signal);
      ::_exit(99);  // the signal did not end the program
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    termios modes{};
    ASSERT_EQ(::tcgetattr(terminal.observer.get(), &modes), 0);
    EXPECT_NE(modes.c_lflag & ICANON, 0u);
    EXPECT_NE(modes.c_lflag & ECHO, 0u);
    EXPECT_NE(modes.c_oflag & OPOST, 0u);
    const std::string written = Drain(terminal.master.get());
    EXPECT_NE(written.find("\x1b[?25h"), std::string::npos) << "cursor left hidden";
    // An end from outside leaves the screen clear with the cursor at the top, as ESC does; a
    // crash leaves the screen it happened on, with the cursor where the program had put it.
    const bool crash = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE ||
                       signal == SIGILL || signal == SIGABRT || signal == SIGSYS ||
                       signal == SIGTRAP;
    EXPECT_EQ(written.find("\x1b[2J\x1b[1;1H") != std::string::npos, !crash) << written;
    EXPECT_EQ(written.find("\x1b[7;5H") != std::string::npos, crash) << written;
  }
}

TEST(TerminalSignals, BrokenPipesAndTheFileSizeLimitAreFailedWrites) {
  struct Case {
    int signal;
    int error;
    std::function<ssize_t()> write;
  } cases[] = {
      {SIGPIPE, EPIPE,
       [] {
         int ends[2];
         if (::pipe(ends) != 0) return ssize_t{0};
         ::close(ends[0]);
         return ::write(ends[1], "x", 1);
       }},
      {SIGXFSZ, EFBIG,
       [] {
         const rlimit small{4, 4};
         ::setrlimit(RLIMIT_FSIZE, &small);
         char name[] = "/tmp/bellwort-limit-XXXXXX";
         const UniqueFd fd(::mkstemp(name));
         ::unlink(name);
         return ::write(fd.get(), "more than four", 14) == 4 ? ::write(fd.get(), "x", 1)
                                                             : ssize_t{0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::strsignal(c.signal));
    Terminal terminal = OpenTerminal();
    ASSERT_TRUE(terminal.observer.valid());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TakeTerminal(terminal.slaveName);
      ::kill(::getpid(), c.signal);
      const ssize_t written = c.write();
      ::_exit(written < 0 && errno == c.error ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
}

}  // namespace
}  // namespace bellwort
