/*
 * Shows, for each key pressed, the raw bytes the terminal sent beside the key they decode to.
 * RunKeyCheck puts the terminal in raw mode, then loops: poll, read, feed the decoder, and print
 * what DescribeDecodedKeys makes of it. The same bytes go to the decoder and to a buffer of bytes
 * not yet shown, and a running count of bytes shown ties the two together, so each key is printed
 * with just its own bytes. A context object outlives the single read, so that advice on one key
 * can rest on what earlier keys gave away about the terminal.
 */
#include "platform/program/key_check.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/codecs/escaped_text.h"
#include "platform/codecs/key_decoder.h"
#include "platform/files/posix_io.h"
#include "platform/files/unique_fd.h"
#include "platform/program/known_settings.h"
#include "platform/terminal/linux_terminal.h"

namespace bellwort {

namespace {

// Indexed by the group numbers in DescribeKey's table, so the order here and the numbers there
// must agree.
constexpr const char* kFunctionGroups[] = {"", "SHIFT ", "CTRL ", "ALT "};

// The terminal in raw mode while the check runs: no echo, no line editing, no signals from
// Ctrl+C (it ends the check instead), given back as found on every way out.
class RawMode {
 public:
  explicit RawMode(int fd) : fd_(fd) {
    // When the settings cannot be read, active_ stays false, and the destructor then leaves the
    // terminal alone instead of writing back the zeroed saved_.
    if (::tcgetattr(fd_, &saved_) != 0) return;
    termios raw = saved_;
    // With ICRNL off Enter arrives as 13 and not as a newline, with IXON off Ctrl+S and Ctrl+Q
    // come through as bytes, and with ISTRIP off bytes keep their eighth bit.
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    // Without output processing a newline no longer returns the cursor to the left edge, which is
    // why all text written during the check ends its lines with CR LF.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // A read returns as soon as one byte is there; the waiting for the rest of a sequence is done
    // with poll in RunKeyCheck.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSAFLUSH drops input not yet read, so keys typed before the check do not show up in it. The
    // destructor uses it as well, which keeps leftover keys from reaching the shell.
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

// The text in lines of at most 79 columns, each indented by six blanks and ended by CR LF.
std::string Indented(std::string_view text) {
  constexpr std::size_t kIndent = 6;
  constexpr std::size_t kWidth = 79;
  std::string out;
  std::string line;
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The indent leaves 73 columns for text: words of 40 and 32 letters share a line (6 + 40 + 1 +
    // 32 = 79), words of 40 and 33 do not.
    if (!line.empty() && kIndent + line.size() + 1 + word.size() > kWidth) {
      out += std::string(kIndent, ' ') + line + "\r\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
  }
  if (!line.empty()) out += std::string(kIndent, ' ') + line + "\r\n";
  return out;
}

void Write(int fd, const std::string& text) {
  WriteFully(fd, text.data(), text.size());
}

}  // namespace

std::string DescribeBytes(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    // char may be signed; without the cast a byte from 0x80 up would be negative and fall into the
    // control character branch.
    const auto byte = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    // Tested ahead of the other control bytes, which would show it as "^[".
    if (byte == 0x1B) {
      out += "ESC";
    } else if (byte == ' ') {
      out += "SPACE";
    } else if (byte < 0x20) {
      out += '^';
      // Caret notation: 0x0D + 0x40 is 0x4D, so Enter shows as "^M". 0x7F is not caught here and
      // comes out as "0x7f" below.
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
    // Control characters without a name of their own are given by number, since printing them
    // would act on the terminal.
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
  // The ten function keys of a group have consecutive scan codes, so the distance from the group's
  // F1 gives the number: kCtrlF1 + 9 is "CTRL F10".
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

std::string KeyAdvice(std::string_view bytes, Key key, KeyCheckContext& context) {
  // The number of an unshifted F1 to F10, or 0 for any other key.
  const auto plainFunctionKey = [&]() -> int {
    if (!key.isExtended() || key.scan < keys::kF1 || key.scan >= keys::kF1 + 10) return 0;
    return key.scan - keys::kF1 + 1;
  };
  if (const int number = plainFunctionKey(); number != 0) {
    // Five bytes such as ESC [ 1 1 ~ for F1 give the rxvt style away. F5 and up prove nothing, as
    // xterm itself sends ESC [ 1 5 ~ for F5. The size test comes first, so bytes[4] exists when it
    // is read.
    if (number <= 4 && bytes.size() == 5 && bytes.substr(0, 3) == "\x1b[1" && bytes[4] == '~') {
      context.rxvtFunctionKeys = true;
    }
    // The flag is kept from key to key: F5 gets no advice at first, but does once one of F1 to F4
    // has come in the rxvt form.
    if (context.rxvtFunctionKeys) {
      return "if you pressed CTRL F" + std::to_string(number) +
             ": PuTTY sends CTRL F1..F10 as F1..F10; set Terminal > Keyboard > Function "
             "keys and keypad to \"Xterm 216+\" (PuTTY 0.77 and later)";
    }
  }
  // ESC and a key typed after it within GNU screen's maptimeout arrive as one Alt key.
  const bool escPrefixed =
      bytes.size() >= 2 && bytes[0] == '\x1b' && bytes[1] != '[' && bytes[1] != 'O';
  // ESC followed by [ or O is left out above because it starts the terminal's own key sequences,
  // and a key that decodes to ESC itself is not an ALT key.
  if (context.insideScreen && escPrefixed && !key.is(27)) {
    return "if you pressed ESC and then the key: GNU screen joins them into ALT and the key "
           "when they come within 300 ms; put \"maptimeout 5\" in ~/.screenrc";
  }
  return {};
}

DecodedKeys DescribeDecodedKeys(std::string_view unshown, KeyDecoder& decoder,
                                std::uint64_t& shownUpTo, KeyCheckContext& context) {
  DecodedKeys decodedKeys;
  std::string& out = decodedKeys.text;
  // Decoder positions count from the first read, while unshown begins at this position;
  // subtracting start turns one into an index of the other.
  const std::uint64_t start = shownUpTo;
  // Returns the bytes since the previous call and moves shownUpTo on, so it must be called once
  // per key and in order. With start 10, a key ending at 13 gets unshown[0..3), and the next,
  // ending at 14, gets unshown[3..4).
  auto bytesUpTo = [&](std::uint64_t end) {
    const auto from = static_cast<std::size_t>(shownUpTo - start);
    const auto to = std::min(unshown.size(), static_cast<std::size_t>(end - start));
    shownUpTo = end;
    return from < to ? unshown.substr(from, to - from) : std::string_view();
  };
  while (const auto decoded = decoder.nextWithEnd()) {
    const std::string_view bytes = bytesUpTo(decoded->second);
    decodedKeys.keys.push_back(decoded->first);
    out += "  " + DescribeBytes(bytes) + "  ->  " + DescribeKey(decoded->first) + "\r\n";
    if (const std::string advice = KeyAdvice(bytes, decoded->first, context); !advice.empty()) {
      out += Indented("(" + advice + ")");
    }
  }
  // Bytes the decoder took without making a key are still shown and counted. Those it has not
  // consumed yet stay unshown for the next call.
  if (decoder.consumed() > shownUpTo) {
    out += "  " + DescribeBytes(bytesUpTo(decoder.consumed())) + "  ->  (no key)\r\n";
  }
  return decodedKeys;
}

int RunKeyCheck() {
  int escMs = 0;
  try {
    // Read before the terminal is touched, so a refused value is reported with the terminal still
    // in its normal mode.
    escMs = Read(kEscWaitSetting);
  } catch (const std::invalid_argument& refused) {
    ReportFailure("bellwort", refused.what());
    return 1;
  }
  // The controlling terminal is opened by name, so the check works with standard input or output
  // redirected.
  const UniqueFd tty(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (!tty) {
    ReportFailure("bellwort",
                  std::string("--check-keys needs a terminal: ") + std::strerror(errno));
    return 1;
  }
  // Declared after tty and so destroyed before it: the settings are restored while the descriptor
  // is still open.
  RawMode raw(tty.get());
  if (!raw.active()) {
    ReportFailure("bellwort", "--check-keys cannot set up the terminal");
    return 1;
  }
  KeyCheckContext context;
  // GNU screen names its session in STY; tmux, which says TERM=screen too, sets TMUX.
  const char* sty = std::getenv("STY");
  const char* term = std::getenv("TERM");
  const char* tmux = std::getenv("TMUX");
  // An empty STY counts as unset. TERM=screen-256color counts as GNU screen only while TMUX is
  // unset or empty.
  context.insideScreen = (sty != nullptr && *sty != '\0') ||
                         (term != nullptr && std::string_view(term).starts_with("screen") &&
                          (tmux == nullptr || *tmux == '\0'));
  Write(tty.get(),
        "Press the keys you want to check; each shows the bytes your terminal sent and\r\n"
        "the key Bellwort reads. A key that shows nothing was kept by the terminal:\r\n"
        "xfce4-terminal keeps F1, F10 and SHIFT F10, konsole SHIFT F1 (see bellwort(1)).\r\n"
        "ESC twice in a row (or Ctrl+C) ends this.\r\n\r\n");
  KeyDecoder decoder;
  std::string bytes;            // read and not yet shown
  std::uint64_t shownUpTo = 0;  // bytes shown, counted from the first read
  int escapes = 0;
  for (;;) {
    pollfd wait{tty.get(), POLLIN, 0};
    // While a sequence may go on, wait only as long as the monitor would.
    const int ready = ::poll(&wait, 1, decoder.waiting() ? escMs : -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    // A timeout can only come while the decoder is waiting, as the wait is otherwise endless. The
    // decoder is told that nothing follows, so a lone ESC can become a key.
    if (ready == 0) {
      decoder.endOfInput();
    } else {
      char buffer[256];
      const ssize_t got = ::read(tty.get(), buffer, sizeof buffer);
      if (got <= 0) break;
      const std::string_view read(buffer, static_cast<std::size_t>(got));
      // Ctrl+C anywhere in the read ends the check at once, and the other bytes of that read are
      // not shown.
      if (read.find('\x03') != std::string_view::npos) break;
      bytes.append(read);
      decoder.feed(read);
    }
    const std::uint64_t before = shownUpTo;
    const DecodedKeys decoded = DescribeDecodedKeys(bytes, decoder, shownUpTo, context);
    // Drops just the bytes shown in this round, which keeps bytes[0] at stream position shownUpTo.
    // Of 5 bytes with 3 shown, the last 2 wait for the next read.
    bytes.erase(0, static_cast<std::size_t>(shownUpTo - before));
    Write(tty.get(), decoded.text);
    bool done = false;
    for (const Key& key : decoded.keys) {
      // The count lives across reads and any other key resets it, so ESC, a, ESC does not end the
      // check.
      escapes = key.is(27) ? escapes + 1 : 0;
      // Once set, done stays set, even when the same read holds more keys after the second ESC.
      done = done || escapes == 2;
    }
    if (done) break;
  }
  return 0;
}

}  // namespace bellwort
