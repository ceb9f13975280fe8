#include "platform/terminal/linux_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/codecs/escaped_text.h"
#include "platform/files/posix_io.h"
#include "platform/terminal/terminal_signals.h"

namespace bellwort {

int EscWaitMilliseconds(std::string_view setting) {
  const std::string text(setting);
  const bool digits = text.size() <= 5 && std::all_of(text.begin(), text.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
  const int value = digits ? std::stoi(text) : -1;
  if (value < 0 || value > 10000) {
    throw std::invalid_argument("BELLWORT_ESC_MS=" + EscapedText(text) +
                                " is not a number of milliseconds from 0 to 10000");
  }
  return value;
}

namespace {

int OpenControllingTerminal() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    throw std::runtime_error(std::string("it needs a terminal to run in (/dev/tty: ") +
                             std::strerror(errno) + ")");
  }
  return fd;
}

}  // namespace

LinuxTerminal::LinuxTerminal() : LinuxTerminal(OpenControllingTerminal()) {}

LinuxTerminal::LinuxTerminal(int ttyDescriptor)
    : tty_(ttyDescriptor), renderer_(Renderer::kMinimumColumns, Renderer::kMinimumRows) {
  if (::isatty(tty_.get()) == 0 || ::tcgetattr(tty_.get(), &saved_) != 0) {
    throw std::runtime_error(std::string("it needs a terminal to run in (") + std::strerror(errno) +
                             ")");
  }
  int columns = 0;
  int rows = 0;
  readSize(columns, rows);
  renderer_.setSize(columns, rows);
  linuxConsole_ = consoleShiftState() >= 0;
}

LinuxTerminal::~LinuxTerminal() {
  if (started_) {
    release();
    RemoveTerminalSignals();
  }
}

void LinuxTerminal::readSize(int& columns, int& rows) const {
  winsize size{};
  if (::ioctl(tty_.get(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  } else {
    columns = Renderer::kMinimumColumns;
    rows = Renderer::kMinimumRows;
  }
}

void LinuxTerminal::enterRawMode() {
  termios raw = saved_;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // Ctrl+C and Ctrl+Z are keys, as on the PC; the programs end with their own keys.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  // Keys typed ahead stay in the buffer, as they did in the PC's keyboard buffer.
  while (::tcsetattr(tty_.get(), TCSADRAIN, &raw) != 0 && errno == EINTR) {
  }
  raw_ = true;
}

void LinuxTerminal::leaveRawMode() {
  if (!raw_) return;
  while (::tcsetattr(tty_.get(), TCSADRAIN, &saved_) != 0 && errno == EINTR) {
  }
  raw_ = false;
}

void LinuxTerminal::start() {
  if (started_) return;
  InstallTerminalSignals(tty_.get(), saved_);
  enterRawMode();
  started_ = true;
  SetRestoreCursor(cursorRow_, cursorColumn_);
  SetTerminalTaken(true);
  DrainResizes();
  int columns = 0;
  int rows = 0;
  readSize(columns, rows);
  renderer_.setSize(columns, rows);
  writeAll(renderer_.start());
}

void LinuxTerminal::release() {
  if (!raw_) return;
  SetTerminalTaken(false);
  writeAll(renderer_.release(cursorRow_, cursorColumn_));
  leaveRawMode();
}

void LinuxTerminal::finish(VideoMemory& memory) {
  if (!started_) return;
  present(memory);
  // On a terminal too small for the program's screens the notice stands; the end screen that
  // says why the program ended is drawn over it when it fits, or else told on stderr, on the
  // terminal that giving it back leaves clean of the notice.
  std::string untold;
  if (raw_ && !renderer_.fits()) {
    if (renderer_.fitsEnd(memory)) {
      writeAll(renderer_.renderEnd(memory));
    } else {
      untold = EscapedUtf8Text(Renderer::ScreenText(memory, renderer_.columns()), true);
    }
  }
  release();
  if (!untold.empty()) WriteFully(STDERR_FILENO, untold.data(), untold.size());
  RemoveTerminalSignals();
  started_ = false;
  lastMemory_ = nullptr;
}

void LinuxTerminal::writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(tty_.get(), bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      pollfd out{tty_.get(), POLLOUT, 0};
      ::poll(&out, 1, 100);
    } else {
      return;  // the terminal is gone; SIGHUP ends the program
    }
  }
}

void LinuxTerminal::writeControl(std::string_view bytes) {
  writeAll(bytes);
}

int LinuxTerminal::rows() const {
  return std::max(renderer_.rows(), Renderer::kMinimumRows);
}

void LinuxTerminal::takeBackAfterStop() {
  // While a child has the terminal (raw_ off) it is the child's to set up again.
  if (!TakeContinued() || !raw_) return;
  enterRawMode();
  SetTerminalTaken(true);
  writeAll(renderer_.start());
}

void LinuxTerminal::handleResize() {
  takeBackAfterStop();
  int columns = 0;
  int rows = 0;
  readSize(columns, rows);
  renderer_.setSize(columns, rows);
  if (raw_ && lastMemory_ != nullptr) writeAll(renderer_.render(*lastMemory_));
  SetRestoreClears(renderer_.noticeShown());
}

void LinuxTerminal::present(VideoMemory& memory) {
  lastMemory_ = &memory;
  cursorRow_ = memory.cursorRow();
  cursorColumn_ = memory.cursorColumn();
  SetRestoreCursor(cursorRow_, cursorColumn_);
  if (DrainResizes()) {
    takeBackAfterStop();
    int columns = 0;
    int rows = 0;
    readSize(columns, rows);
    renderer_.setSize(columns, rows);
  }
  // While a child has the terminal nothing is drawn, and the cells written meanwhile keep
  // their marks so that they are sent once the terminal is back.
  if (!raw_) return;
  // One write per frame, so the terminal never shows half of one.
  const std::string frame = renderer_.render(memory);
  if (!frame.empty()) writeAll(frame);
  memory.clearWritten();
  SetRestoreClears(renderer_.noticeShown());
}

void LinuxTerminal::suspend() {
  if (!started_) return;
  foreground_ = ::tcgetpgrp(tty_.get()) == ::getpgrp();
  release();
}

void LinuxTerminal::takeForegroundBack() {
  if (!foreground_ || ::tcgetpgrp(tty_.get()) == ::getpgrp()) return;
  // A child that took the foreground (an interactive shell does) and ended without giving it
  // back, killed outright, say, would leave this program stopped at its next terminal call.
  sigset_t ttou;
  sigset_t previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &previous);
  ::tcsetpgrp(tty_.get(), ::getpgrp());
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void LinuxTerminal::resume() {
  if (!started_ || raw_) return;
  takeForegroundBack();
  enterRawMode();
  SetTerminalTaken(true);
  writeAll(renderer_.reacquire());
  // A resize while the child ran: the whole screen is drawn again.
  if (DrainResizes()) handleResize();
}

int LinuxTerminal::consoleShiftState() const {
  char request = 6;  // TIOCL_GETSHIFTSTATE; the answer comes back in the same byte
  if (::ioctl(tty_.get(), TIOCLINUX, &request) != 0) return -1;
  return static_cast<unsigned char>(request);
}

std::optional<Key> LinuxTerminal::nextKey() {
  if (decoded_.empty()) return decoder_.next();
  const Key key = decoded_.front();
  decoded_.pop_front();
  return key;
}

bool LinuxTerminal::readInput() {
  char buffer[4096];
  bool gotAny = false;
  for (;;) {
    const ssize_t got = ::read(tty_.get(), buffer, sizeof buffer);
    if (got > 0) {
      decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
      if (linuxConsole_) {
        // The keys just typed are decoded now, while their modifiers are still held.
        const int shiftState = consoleShiftState();
        while (auto key = decoder_.next()) {
          decoded_.push_back(WithConsoleShiftState(*key, std::max(shiftState, 0)));
        }
      }
      lastInput_ = Clock::now();
      gotAny = true;
      if (static_cast<std::size_t>(got) < sizeof buffer) return true;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // Readable yet nothing to read is a terminal that hung up.
    return gotAny || (got < 0 && errno == EAGAIN);
  }
}

int LinuxTerminal::escRemainingMs() const {
  const auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastInput_).count();
  return static_cast<int>(std::max<long long>(0, escMs_ - waited));
}

void LinuxTerminal::settleHeldInput() {
  if (!decoder_.waiting() || escRemainingMs() != 0) return;
  // When the program was busy for longer than the wait, the rest of a held sequence may be
  // waiting on the terminal already: it is read before the sequence is given up as ESC, or
  // F1 would arrive as ESC (which ends the monitor), O and P.
  pollfd input{tty_.get(), POLLIN, 0};
  if (::poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0 && readInput()) return;
  decoder_.endOfInput();
}

std::optional<Key> LinuxTerminal::acceptedKey() {
  while (auto key = nextKey()) {
    if (renderer_.fits()) return key;
    // Behind the too-small notice nothing of the screen can be seen, so a key would act
    // blind: it is dropped. Ctrl+C, which the PC's programs took as a key, is here the way
    // out that a sysop at a tiny window expects: on the program's last screen it is the key
    // that ends it there, so what the screen says is not lost; anywhere else it interrupts.
    if (key->is(3)) {
      if (lastScreen_) return key;
      ::raise(SIGINT);
    }
  }
  return std::nullopt;
}

std::optional<Key> LinuxTerminal::poll() {
  return wait(0);
}

std::optional<Key> LinuxTerminal::wait(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    settleHeldInput();
    if (auto key = acceptedKey()) return key;

    int sleepMs = -1;
    if (timeoutMs >= 0) {
      // Rounded up: a wait cut short by the fraction of a millisecond would wake once more
      // for the rest, doubling the wake-ups of an idle loop.
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      sleepMs = static_cast<int>(std::max<long long>(0, left));
    }
    if (decoder_.waiting()) {
      const int esc = std::max(escRemainingMs(), 1);
      sleepMs = sleepMs < 0 ? esc : std::min(sleepMs, esc);
    }

    pollfd fds[2] = {{tty_.get(), POLLIN, 0}, {ResizeDescriptor(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    const int ready = ::poll(fds, count, sleepMs);
    // A terminal that can no longer be polled is gone; waiting on would spin.
    if (ready < 0 && errno != EINTR && errno != EAGAIN) ::raise(SIGHUP);
    if (ready > 0) {
      bool resized = false;
      if (count == 2 && (fds[1].revents & POLLIN) != 0 && DrainResizes()) {
        handleResize();
        resized = true;
      }
      if ((fds[0].revents & POLLIN) != 0) {
        if (!readInput()) ::raise(SIGHUP);
      } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        // The terminal has gone away: nothing can be shown or typed any more.
        ::raise(SIGHUP);
      }
      // A timed wait ends at a resize, so that its caller lays the screen out for the new
      // size now rather than when the wait would have ended.
      if (resized && timeoutMs >= 0) {
        settleHeldInput();
        return acceptedKey();
      }
      continue;
    }
    settleHeldInput();
    if (auto key = acceptedKey()) return key;
    if (timeoutMs >= 0 && Clock::now() >= deadline) return std::nullopt;
  }
}

}  // namespace bellwort
