// The Linux terminal on a pseudo-terminal: raw mode taken and given back, frames written,
// keys read and decoded, the ESC wait, a child's turn, and a resize.
#include "platform/terminal/linux_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bellwort {
namespace {

class PseudoTerminal {
 public:
  PseudoTerminal(int columns = 80, int rows = 25) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) throw std::runtime_error("no pseudo-terminal slave");
    resize(columns, rows);
  }
  ~PseudoTerminal() {
    ::close(master_);
    if (observer_ >= 0) ::close(observer_);
  }

  // A descriptor for the terminal under test (it takes ownership) and one kept to look at it.
  int takeSlave() {
    observer_ = ::dup(slave_);
    return slave_;
  }
  void resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the program wrote, until the line is quiet for a moment.
  std::string output() {
    std::string out;
    char buffer[65536];
    pollfd fd{master_, POLLIN, 0};
    while (::poll(&fd, 1, 100) > 0) {
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) break;
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  }
  termios modes() const {
    termios t{};
    ::tcgetattr(observer_, &t);
    return t;
  }
  bool canonical() const { return (modes().c_lflag & ICANON) != 0; }
  bool echoing() const { return (modes().c_lflag & ECHO) != 0; }

 private:
  int master_ = -1;
  int slave_ = -1;
  int observer_ = -1;
};

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

TEST(LinuxTerminal, TakesRawModeDrawsFramesAndGivesTheTerminalBack) {
  PseudoTerminal pty;
  LinuxTerminal terminal(pty.takeSlave());
  ASSERT_TRUE(pty.canonical());
  const termios before = pty.modes();
  terminal.start();
  EXPECT_FALSE(pty.canonical());
  EXPECT_FALSE(pty.echoing());
  const std::string opening = pty.output();
  for (const char* mode : {"\x1b[?7l", "\x1b[?25l", "\x1b[2J"}) {
    EXPECT_TRUE(Contains(opening, mode)) << mode;
  }
  EXPECT_FALSE(Contains(opening, "\x1b[?1049h"));  // never the alternate screen

  VideoMemory memory(terminal.rows());
  terminal.present(memory);
  const std::string first = pty.output();
  EXPECT_TRUE(first.starts_with("\x1b[?2026h"));
  EXPECT_TRUE(first.ends_with("\x1b[?2026l"));
  EXPECT_TRUE(Contains(first, "\x1b[1;1H\x1b[37;40m" + std::string(80, ' ')));
  memory.setCell(VideoMemory::offsetOf(3, 5), Cell{0xC9, 14});
  terminal.present(memory);
  EXPECT_EQ(pty.output(), "\x1b[?2026h\x1b[3;5H\x1b[93m\xe2\x95\x94\x1b[?2026l");
  terminal.present(memory);
  EXPECT_EQ(pty.output(), "");

  memory.setCursor(6, 1);
  terminal.finish(memory);
  const std::string closing = pty.output();
  EXPECT_TRUE(Contains(closing, "\x1b[6;1H\x1b[0m\x1b[?25h\x1b[?7h")) << closing;
  EXPECT_TRUE(pty.canonical());
  EXPECT_TRUE(pty.echoing());
  EXPECT_EQ(pty.modes().c_iflag, before.c_iflag);
  EXPECT_EQ(pty.modes().c_oflag, before.c_oflag);
  EXPECT_EQ(pty.modes().c_lflag, before.c_lflag);
}

TEST(LinuxTerminal, KeysAreDecodedAndASequenceWaitsForItsRest) {
  PseudoTerminal pty;
  LinuxTerminal terminal(pty.takeSlave());
  terminal.setEscWait(400);
  terminal.start();
  pty.output();

  EXPECT_EQ(terminal.poll(), std::nullopt);
  EXPECT_EQ(terminal.wait(20), std::nullopt);

  pty.type("\x1bOPa\r\x7f");
  const std::vector<Key> expected = {keys::F(1), Key::Char('a'), keys::Enter, keys::Backspace};
  for (const Key& key : expected) EXPECT_EQ(terminal.wait(1000), key);

  // The first part of Ctrl+F5 alone is held, not taken for ESC; the rest completes it.
  pty.type("\x1b[15");
  EXPECT_EQ(terminal.poll(), std::nullopt);
  pty.type(";5~");
  EXPECT_EQ(terminal.wait(1000), keys::CtrlF(5));

  // A lone ESC is the ESC key once the wait is over, and not before.
  pty.type("\x1b");
  EXPECT_EQ(terminal.poll(), std::nullopt);
  EXPECT_EQ(terminal.wait(-1), keys::Escape);

  pty.type("\xc3\xa9");
  EXPECT_EQ(terminal.wait(1000), Key::Char(0x82));
}

TEST(LinuxTerminal, ARestWaitingWhileTheProgramWasBusyCompletesItsSequence) {
  PseudoTerminal pty;
  LinuxTerminal terminal(pty.takeSlave());
  terminal.setEscWait(30);
  terminal.start();
  pty.output();

  pty.type("\x1bO");
  EXPECT_EQ(terminal.wait(10), std::nullopt);  // the first part is read and held
  pty.type("P");
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // busy past the wait
  EXPECT_EQ(terminal.poll(), keys::F(1));
  EXPECT_EQ(terminal.wait(100), std::nullopt);
}

long VoluntarySwitchesOfThisThread() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

TEST(LinuxTerminal, AWaitWithNothingToReadSleepsOnce) {
  // Each wait that no key ends is one sleep in poll: the idle monitor's wake-ups are its
  // waits, not twice as many.
  PseudoTerminal pty;
  LinuxTerminal terminal(pty.takeSlave());
  terminal.start();
  pty.output();
  constexpr int kWaits = 20;
  const long before = VoluntarySwitchesOfThisThread();
  for (int i = 0; i < kWaits; ++i) EXPECT_EQ(terminal.wait(25), std::nullopt);
  const long switches = VoluntarySwitchesOfThisThread() - before;
  EXPECT_GE(switches, kWaits);
  EXPECT_LE(switches, kWaits + 3);
}

TEST(LinuxTerminal, AChildGetsTheTerminalAndOnlyWrittenCellsAreSentAfter) {
  PseudoTerminal pty;
  LinuxTerminal terminal(pty.takeSlave());
  terminal.start();
  VideoMemory memory(terminal.rows());
  memory.setCell(VideoMemory::offsetOf(1, 1), Cell{'M', 7});
  terminal.present(memory);
  pty.output();

  memory.setCursor(4, 9);
  terminal.present(memory);
  terminal.suspend();
  EXPECT_TRUE(pty.canonical());
  const std::string handedOver = pty.output();
  EXPECT_TRUE(Contains(handedOver, "\x1b[4;9H\x1b[0m\x1b[?25h\x1b[?7h")) << handedOver;

  // A cell written while the child runs is sent once the terminal is back.
  memory.setCell(VideoMemory::offsetOf(5, 5), Cell{'D', 7});
  terminal.present(memory);
  EXPECT_EQ(pty.output(), "");

  terminal.resume();
  EXPECT_FALSE(pty.canonical());
  const std::string takenBack = pty.output();
  EXPECT_TRUE(Contains(takenBack, "\x1b[?7l"));
  EXPECT_TRUE(Contains(takenBack, "\x1b[?25l"));
  EXPECT_FALSE(Contains(takenBack, "\x1b[2J"));

  terminal.present(memory);
  EXPECT_EQ(pty.output(), "\x1b[?2026h\x1b[5;5H\x1b[37;40mD\x1b[?2026l");
  terminal.present(memory);
  EXPECT_EQ(pty.output(), "");
  memory.setCell(VideoMemory::offsetOf(1, 1), Cell{'M', 7});
  terminal.present(memory);
  EXPECT_EQ(pty.output(), "\x1b[?2026h\x1b[1;1HM\x1b[?2026l");
  terminal.finish(memory);
}

// A child that made itself the terminal's foreground and ended without giving it back (an
// interactive shell killed outright) must not leave the program stopped in the background.
TEST(LinuxTerminal, TheForegroundComesBackFromAChildThatKeptIt) {
  PseudoTerminal pty;
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    // A session of its own, with the pseudo-terminal as its controlling terminal.
    ::setsid();
    const int tty = pty.takeSlave();
    if (::ioctl(tty, TIOCSCTTY, 0) != 0) ::_exit(2);
    int status = 3;
    {
      LinuxTerminal terminal(tty);
      terminal.start();
      terminal.suspend();
      const pid_t shell = ::fork();
      if (shell == 0) {
        ::setpgid(0, 0);
        ::signal(SIGTTOU, SIG_IGN);
        ::tcsetpgrp(tty, ::getpid());
        ::_exit(0);
      }
      ::waitpid(shell, nullptr, 0);
      if (::tcgetpgrp(tty) == ::getpgrp()) ::_exit(4);  // the child did not take it
      terminal.resume();
      status = ::tcgetpgrp(tty) == ::getpgrp() && !pty.canonical() ? 0 : 1;
      VideoMemory memory(terminal.rows());
      terminal.finish(memory);
    }
    ::_exit(status);
  }
  int status = -1;
  ::waitpid(program, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the program was stopped or killed: " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(LinuxTerminal, AResizeRepaintsAndASmallTerminalGetsTheNotice) {
  PseudoTerminal pty(80, 25);
  LinuxTerminal terminal(pty.takeSlave());
  terminal.start();
  VideoMemory memory(terminal.rows());
  memory.setCell(VideoMemory::offsetOf(2, 2), Cell{'W', 7});
  terminal.present(memory);
  pty.output();
  EXPECT_EQ(terminal.rows(), 25);

  pty.resize(100, 30);
  ::raise(SIGWINCH);
  EXPECT_EQ(terminal.poll(), std::nullopt);
  EXPECT_EQ(terminal.rows(), 30);
  const std::string repaint = pty.output();
  EXPECT_TRUE(Contains(repaint, "\x1b[2J"));
  EXPECT_TRUE(Contains(repaint, "\x1b[30;40m\x1b[1;81H" + std::string(20, ' ')))
      << "the columns beside the screen are black blanks";
  EXPECT_TRUE(Contains(repaint, "\x1b[1;1H\x1b[37m" + std::string(80, ' ') + "\x1b[2;1H W"))
      << "every cell is drawn again";

  pty.resize(60, 20);
  ::raise(SIGWINCH);
  EXPECT_EQ(terminal.poll(), std::nullopt);
  EXPECT_EQ(terminal.rows(), 25);  // the programs always have at least 25 rows
  const std::string notice = pty.output();
  EXPECT_TRUE(Contains(notice, "Bellwort needs a terminal of at least 80 x 25 cells."));
  EXPECT_FALSE(Contains(notice, "W"));
  terminal.finish(memory);
}

TEST(LinuxTerminal, ATimedWaitEndsAtAResize) {
  // The node monitor waits until its next read is due; a resize must not wait for that to
  // get its new layout. A wait without a limit goes on.
  PseudoTerminal pty(80, 25);
  LinuxTerminal terminal(pty.takeSlave());
  terminal.start();
  VideoMemory memory(terminal.rows());
  terminal.present(memory);
  pty.output();
  pty.resize(80, 40);
  ::raise(SIGWINCH);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(terminal.wait(10000), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(terminal.rows(), 40);

  pty.resize(80, 30);
  ::raise(SIGWINCH);
  std::thread typist([&pty] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pty.type("k");
  });
  EXPECT_EQ(terminal.wait(-1), Key::Char('k'));
  typist.join();
  EXPECT_EQ(terminal.rows(), 30);
  terminal.finish(memory);
}

TEST(LinuxTerminal, BehindTheNoticeNoKeyActs) {
  PseudoTerminal pty(80, 20);
  LinuxTerminal terminal(pty.takeSlave());
  terminal.start();
  VideoMemory memory(terminal.rows());
  terminal.present(memory);
  pty.output();
  pty.type("\x1b[B\x1bOPa\r");  // DOWN, F1, a key, ENTER
  EXPECT_EQ(terminal.wait(100), std::nullopt);
  EXPECT_EQ(terminal.poll(), std::nullopt);

  // The resize that ends the notice: keys act again, and none typed before comes back.
  pty.resize(80, 25);
  ::raise(SIGWINCH);
  EXPECT_EQ(terminal.poll(), std::nullopt);
  pty.type("b");
  EXPECT_EQ(terminal.wait(1000), Key::Char('b'));
  terminal.finish(memory);
}

// Behind the notice Ctrl+C interrupts, except on the program's last screen: there it is the
// key the screen waits for, so the program ends as it would have and its screen is told.
TEST(LinuxTerminalDeathTest, CtrlCBehindTheNotice) {
  for (const bool last : {false, true}) {
    SCOPED_TRACE(last ? "last screen" : "any other screen");
    PseudoTerminal pty(80, 24);
    EXPECT_EXIT(
        {
          LinuxTerminal terminal(pty.takeSlave());
          terminal.start();
          VideoMemory memory(terminal.rows());
          if (last) terminal.showingLastScreen();
          terminal.present(memory);
          pty.output();
          pty.type(
              "a\x03"
              "b");  // a key dropped, Ctrl+C, a key after it
          const std::optional<Key> key = terminal.wait(5000);
          terminal.finish(memory);
          std::_Exit(key == Key::Char(3) ? 7 : 8);
        },
        [last](int status) {
          return last ? WIFEXITED(status) && WEXITSTATUS(status) == 7
                      : WIFSIGNALED(status) && WTERMSIG(status) == SIGINT;
        },
        "");
  }
}

// Where the program's last screen goes on a terminal smaller than 80 x 25.
class StandardErrorCapture {
 public:
  StandardErrorCapture() {
    if (::pipe(pipe_) != 0) throw std::runtime_error("no pipe");
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(pipe_[1], STDERR_FILENO);
    ::close(pipe_[1]);
  }
  ~StandardErrorCapture() { restore(); }
  std::string text() {
    restore();
    std::string out;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipe_[0], buffer, sizeof buffer)) > 0) {
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  int pipe_[2] = {-1, -1};
  int saved_ = -1;
};

TEST(LinuxTerminal, AnEndScreenIsReadOnASmallTerminal) {
  struct Case {
    const char* what;
    int columns;
    int rows;
    bool drawn;  // on the terminal; otherwise its text comes on stderr
  } cases[] = {
      {"80 x 24", 80, 24, true},
      {"80 x 7: rows to the cursor's", 80, 7, true},
      {"80 x 6: the cursor's row is missing", 80, 6, false},
      {"too narrow", 60, 24, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PseudoTerminal pty(c.columns, c.rows);
    StandardErrorCapture stderrText;
    {
      LinuxTerminal terminal(pty.takeSlave());
      terminal.start();
      VideoMemory memory(terminal.rows());
      const std::string line = " You have most likely lost connection \x1b[2J";
      for (std::size_t i = 0; i < line.size(); ++i) {
        memory.setCell(VideoMemory::offsetOf(5, 14 + static_cast<int>(i)),
                       Cell{static_cast<std::uint8_t>(line[i]), 15});
      }
      memory.setCell(VideoMemory::offsetOf(1, 1), Cell{0xC9, 14});
      memory.setCursor(7, 1);
      terminal.present(memory);
      EXPECT_TRUE(Contains(pty.output(), "Bellwort needs a terminal"));
      terminal.finish(memory);
    }
    const std::string shown = pty.output();
    const std::string told = stderrText.text();
    const std::string glyphs = "You have most likely lost connection \xe2\x86\x90[2J";
    if (c.drawn) {
      EXPECT_TRUE(Contains(shown, "\x1b[5;1H" + std::string(13, ' ') + "\x1b[97m " + glyphs))
          << shown;
      EXPECT_TRUE(Contains(shown, "\x1b[7;1H")) << "the cursor where the program put it";
      EXPECT_EQ(told, "");
    } else if (c.columns >= 80) {
      EXPECT_FALSE(Contains(shown, "lost connection"));
      EXPECT_EQ(told, "\xe2\x95\x94\n\n\n\n" + std::string(13, ' ') + " " + glyphs + "\n");
    } else {
      // Narrower than the screen: its text without the frame, broken to the width.
      EXPECT_FALSE(Contains(shown, "lost connection"));
      EXPECT_EQ(told, glyphs + "\n");
    }
  }
}

TEST(LinuxTerminal, EscWaitSetting) {
  struct Case {
    const char* setting;
    int expected;  // -1: refused
  };
  // Unset and empty are the entry's default, read by the settings table.
  const std::vector<Case> cases = {
      {"0", 0},    {"120", 120}, {"10000", 10000}, {"10001", -1},       {"-5", -1},
      {"abc", -1}, {"50ms", -1}, {"", -1},         {"99999999999", -1},
  };
  for (const Case& c : cases) {
    const std::string what = c.setting;
    if (c.expected < 0) {
      EXPECT_THROW(EscWaitMilliseconds(c.setting), std::invalid_argument) << what;
    } else {
      EXPECT_EQ(EscWaitMilliseconds(c.setting), c.expected) << what;
    }
  }
}

}  // namespace
}  // namespace bellwort
