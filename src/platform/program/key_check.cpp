#include "platform/program/key_check.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/codecs/escaped_text.h"
#include "platform/codecs/key_decoder.h"
#include "platform/files/posix_io.h"
#include "platform/terminal/linux_terminal.h"

namespace bellwort {

namespace {

constexpr const char* kFunctionGroups[] = {"", "SHIFT ", "CTRL ", "ALT "};

// The terminal in raw mode while the check runs: no echo, no line editing, no signals from
// Ctrl+C (it ends the check instead), given back as found on every way out.
class RawMode {
 public:
  explicit RawMode(int fd) : fd_(fd) {
    if (::tcgetattr(fd_, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = ::tcsetattr(fd_, TCSAFLUSH, &raw) == 0;
  }
  ~RawMode() {
    if (active_) ::tcsetattr(fd_, TCSAFLUSH, &saved_);
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;
  bool active() const { return active_; }

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

void Write(int fd, const std::string& text) {
  WriteFully(fd, text.data(), text.size());
}

}  // namespace

std::string DescribeBytes(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    if (byte == 0x1B) {
      out += "ESC";
    } else if (byte == ' ') {
      out += "SPACE";
    } else if (byte < 0x20) {
      out += '^';
      out += static_cast<char>(byte + 0x40);
    } else if (byte < 0x7F) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02x", byte);
      out += hex;
    }
  }
  return out;
}

std::string DescribeKey(Key key) {
  if (!key.isExtended()) {
    switch (key.character) {
      case 13: return "ENTER";
      case 27: return "ESC";
      case 9: return "TAB";
      case 8: return "BACKSPACE";
      case ' ': return "SPACE";
      default: break;
    }
    if (key.character < 0x20 || key.character == 0x7F) {
      return "character " + std::to_string(key.character);
    }
    return std::string(1, static_cast<char>(key.character)) + " (character " +
           std::to_string(key.character) + ")";
  }
  const int scan = key.scan;
  const struct {
    int first;
    int group;
  } functionKeys[] = {{keys::kF1, 0}, {keys::kShiftF1, 1}, {keys::kCtrlF1, 2}, {keys::kAltF1, 3}};
  for (const auto& range : functionKeys) {
    if (scan >= range.first && scan < range.first + 10) {
      return std::string(kFunctionGroups[range.group]) + "F" +
             std::to_string(scan - range.first + 1);
    }
  }
  switch (scan) {
    case keys::kUp: return "UP";
    case keys::kDown: return "DOWN";
    case keys::kLeft: return "LEFT";
    case keys::kRight: return "RIGHT";
    case keys::kPageUp: return "PAGE UP";
    case keys::kPageDown: return "PAGE DOWN";
    case keys::kHome: return "HOME";
    case keys::kEnd: return "END";
    case keys::kInsert: return "INSERT";
    case keys::kDelete: return "DELETE";
    default: return "scan code " + std::to_string(scan);
  }
}

int RunKeyCheck() {
  const int escMs = EscWaitMilliseconds(std::getenv("BELLWORT_ESC_MS"));
  const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) {
    ReportFailure("bellwort",
                  std::string("--check-keys needs a terminal: ") + std::strerror(errno));
    return 1;
  }
  int status = 0;
  {
    RawMode raw(tty);
    if (!raw.active()) {
      ReportFailure("bellwort", "--check-keys cannot set up the terminal");
      status = 1;
    } else {
      Write(tty,
            "Press the keys you want to check; each shows the bytes your terminal sent and\r\n"
            "the key Bellwort reads. A key that shows nothing was kept by the terminal.\r\n"
            "ESC twice in a row (or Ctrl+C) ends this.\r\n\r\n");
      KeyDecoder decoder;
      std::string bytes;  // sent since the last key was shown
      int escapes = 0;
      bool done = false;
      while (!done) {
        pollfd wait{tty, POLLIN, 0};
        // While a sequence may go on, wait only as long as the monitor would.
        const int ready = ::poll(&wait, 1, decoder.waiting() ? escMs : -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) {
          decoder.endOfInput();
        } else {
          char buffer[256];
          const ssize_t got = ::read(tty, buffer, sizeof buffer);
          if (got <= 0) break;
          const std::string_view read(buffer, static_cast<std::size_t>(got));
          if (read.find('\x03') != std::string_view::npos) break;
          bytes.append(read);
          decoder.feed(read);
        }
        while (const std::optional<Key> key = decoder.next()) {
          Write(tty, "  " + DescribeBytes(bytes) + "  ->  " + DescribeKey(*key) + "\r\n");
          bytes.clear();
          escapes = key->is(27) ? escapes + 1 : 0;
          if (escapes == 2) done = true;
        }
        if (!decoder.waiting() && !bytes.empty()) {
          Write(tty, "  " + DescribeBytes(bytes) + "  ->  (no key)\r\n");
          bytes.clear();
        }
      }
    }
  }
  ::close(tty);
  return status;
}

}  // namespace bellwort
