#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <vector>

#include "platform/codecs/terminal_modes.h"

namespace bellwort {

namespace {

// Every signal whose default action ends the process, but for SIGPIPE and SIGXFSZ, which are
// ignored so that a write to a closed pipe or past the file size limit fails and is reported
// instead of ending the program. The real-time signals end it too; they are added at install.
constexpr std::array kFixedEndingSignals = {
    SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS,    SIGFPE,  SIGILL, SIGABRT, SIGUSR1,
    SIGUSR2, SIGALRM, SIGSYS, SIGTRAP, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSTKFLT};
constexpr std::array kIgnoredSignals = {SIGPIPE, SIGXFSZ};
constexpr int kMostSignals = 65;

// Read by the handlers; written only with the signals' effects in mind (whole ints).
int gFd = -1;
termios gSaved{};
volatile sig_atomic_t gTaken = 0;
volatile sig_atomic_t gCursorRow = 1;
volatile sig_atomic_t gCursorColumn = 1;
volatile sig_atomic_t gClears = 0;
int gResizePipe[2] = {-1, -1};
volatile sig_atomic_t gContinued = 0;
struct sigaction gPrevious[kMostSignals];
bool gHandled[kMostSignals] = {};
struct sigaction gPreviousResize;
struct sigaction gPreviousStop;
struct sigaction gPreviousContinue;
bool gInstalled = false;
// Children that an ending signal passes its end on to; 0 marks a free slot.
constexpr std::size_t kWatchedChildren = 16;
volatile sig_atomic_t gChildren[kWatchedChildren] = {};

// Appends a decimal number without the library (async-signal-safe).
char* AppendNumber(char* out, int value) {
  char digits[12];
  int count = 0;
  if (value <= 0) value = 1;
  while (value > 0 && count < 11) {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  while (count > 0) *out++ = digits[--count];
  return out;
}

char* AppendText(char* out, const char* text) {
  while (*text != '\0') *out++ = *text++;
  return out;
}

// A fault of the program itself; the others come from outside it.
bool IsCrash(int signal) {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL ||
         signal == SIGABRT || signal == SIGSYS || signal == SIGTRAP;
}

void RestoreFromHandler(bool clears) {
  if (gTaken == 0 || gFd < 0) return;
  char bytes[128];
  char* end = AppendText(bytes, terminal_mode::kEndFrame);
  if (clears) {
    end = AppendText(end, terminal_mode::kResetColours);
    end = AppendText(end, terminal_mode::kClearScreen);
  }
  end = AppendText(end, terminal_mode::kCsi);
  end = AppendNumber(end, clears ? 1 : gCursorRow);
  *end++ = ';';
  end = AppendNumber(end, clears ? 1 : gCursorColumn);
  *end++ = 'H';
  end = AppendText(end, terminal_mode::kGiveBack.data());
  const char* from = bytes;
  while (from < end) {
    const ssize_t n = ::write(gFd, from, static_cast<std::size_t>(end - from));
    if (n > 0) {
      from += n;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  ::tcsetattr(gFd, TCSANOW, &gSaved);
  gTaken = 0;
}

void EndChildren() {
  for (const volatile sig_atomic_t& child : gChildren) {
    if (child > 0) ::kill(static_cast<pid_t>(child), SIGTERM);
  }
}

void OnEndingSignal(int signal) {
  const int savedErrno = errno;
  // SIGINT and SIGQUIT come from the terminal, to the children as well: only the others are
  // this program's own end, which a child is not to outlive.
  if (signal != SIGINT && signal != SIGQUIT) EndChildren();
  // Ended from outside, the program leaves a clean terminal as ESC does, so the shell's line
  // is not written into the screen; a crash leaves the screen it happened on.
  RestoreFromHandler(gClears != 0 || !IsCrash(signal));
  // The handler was installed to reset itself: the signal now does what it would have done.
  ::raise(signal);
  errno = savedErrno;
}

void OnResize(int) {
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gResizePipe[1], &byte, 1);
  errno = savedErrno;
}

void OnStop(int);

void InstallStopHandler() {
  struct sigaction stop {};
  stop.sa_handler = OnStop;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART;
  ::sigaction(SIGTSTP, &stop, nullptr);
}

// The shell that gets the terminal while the program is stopped needs it in cooked mode.
void OnStop(int) {
  const int savedErrno = errno;
  RestoreFromHandler(gClears != 0);
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);
  // Here the program has been continued, or was never stopped: a process group that no shell
  // watches over ignores the stop. Either way the terminal is to be taken back.
  InstallStopHandler();
  gContinued = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gResizePipe[1], &byte, 1);
  errno = savedErrno;
}

// Also after SIGSTOP, which no handler sees: the shell may have reset the terminal meanwhile.
void OnContinue(int) {
  const int savedErrno = errno;
  gContinued = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gResizePipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

std::vector<int> EndingSignals() {
  std::vector<int> signals(kFixedEndingSignals.begin(), kFixedEndingSignals.end());
  for (int signal = SIGRTMIN; signal <= SIGRTMAX && signal < kMostSignals; ++signal) {
    signals.push_back(signal);
  }
  return signals;
}

void InstallTerminalSignals(int fd, const termios& saved) {
  if (gInstalled) return;
  gFd = fd;
  gSaved = saved;
  if (::pipe2(gResizePipe, O_CLOEXEC | O_NONBLOCK) != 0) gResizePipe[0] = gResizePipe[1] = -1;

  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal : EndingSignals()) {
    ::sigaction(signal, nullptr, &gPrevious[signal]);
    // A signal ignored when the program started (nohup's SIGHUP) stays ignored.
    if (gPrevious[signal].sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
    gHandled[signal] = true;
  }
  for (const int signal : kIgnoredSignals) {
    ::sigaction(signal, &ignore, &gPrevious[signal]);
    gHandled[signal] = true;
  }
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &resize, &gPreviousResize);
  ::sigaction(SIGTSTP, nullptr, &gPreviousStop);
  InstallStopHandler();
  struct sigaction continued {};
  continued.sa_handler = OnContinue;
  sigemptyset(&continued.sa_mask);
  continued.sa_flags = SA_RESTART;
  ::sigaction(SIGCONT, &continued, &gPreviousContinue);
  gInstalled = true;
}

void RemoveTerminalSignals() {
  if (!gInstalled) return;
  gTaken = 0;
  for (int signal = 1; signal < kMostSignals; ++signal) {
    if (gHandled[signal]) ::sigaction(signal, &gPrevious[signal], nullptr);
    gHandled[signal] = false;
  }
  ::sigaction(SIGWINCH, &gPreviousResize, nullptr);
  ::sigaction(SIGTSTP, &gPreviousStop, nullptr);
  ::sigaction(SIGCONT, &gPreviousContinue, nullptr);
  for (int& end : gResizePipe) {
    if (end >= 0) ::close(end);
    end = -1;
  }
  gInstalled = false;
}

void SetTerminalTaken(bool taken) {
  gTaken = taken ? 1 : 0;
}

void SetRestoreCursor(int row, int column) {
  gCursorRow = row;
  gCursorColumn = column;
}

void SetRestoreClears(bool clears) {
  gClears = clears ? 1 : 0;
}

int ResizeDescriptor() {
  return gResizePipe[0];
}

bool TakeContinued() {
  if (gContinued == 0) return false;
  gContinued = 0;
  return true;
}

void WatchChild(pid_t child) {
  for (volatile sig_atomic_t& slot : gChildren) {
    if (slot == 0) {
      slot = static_cast<sig_atomic_t>(child);
      return;
    }
  }
}

void ForgetChild(pid_t child) {
  for (volatile sig_atomic_t& slot : gChildren) {
    if (slot == static_cast<sig_atomic_t>(child)) slot = 0;
  }
}

bool DrainResizes() {
  if (gResizePipe[0] < 0) return false;
  bool resized = false;
  char buffer[64];
  while (::read(gResizePipe[0], buffer, sizeof buffer) > 0) resized = true;
  return resized;
}

}  // namespace bellwort
