#include "setwell/pcboard_dat.h"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/codecs/escaped_text.h"
#include "platform/files/unique_fd.h"

namespace bellwort {

namespace {

constexpr std::string_view kVersionWords = "PCBoard Version ";
// A line longer than any path PCBoard keeps is no PCBOARD.DAT line; it is cut there so a file
// of another kind cannot make the reader hold all of it.
constexpr std::size_t kLongestLine = 1024;

std::string TrimEnd(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

// The major version of a version line ("*** PCBoard Version 15.0 ..."), or 0 when it is none.
int MajorVersion(std::string_view line) {
  while (!line.empty() && (line.front() == '*' || line.front() == ' ')) line.remove_prefix(1);
  if (line.size() < kVersionWords.size() ||
      ::strncasecmp(line.data(), kVersionWords.data(), kVersionWords.size()) != 0) {
    return 0;
  }
  line.remove_prefix(kVersionWords.size());
  int major = 0;
  std::size_t digits = 0;
  while (digits < line.size() && digits < 3 && line[digits] >= '0' && line[digits] <= '9') {
    major = major * 10 + (line[digits] - '0');
    ++digits;
  }
  return digits == 0 ? 0 : major;
}

// The read buffer also held the password's bytes: they go as soon as the buffer is used.
class WipedBuffer {
 public:
  WipedBuffer() = default;
  ~WipedBuffer() { wipe(); }
  WipedBuffer(const WipedBuffer&) = delete;
  WipedBuffer& operator=(const WipedBuffer&) = delete;
  char* data() { return bytes_; }
  static constexpr std::size_t size() { return sizeof bytes_; }
  void wipe() { ::explicit_bzero(bytes_, sizeof bytes_); }

 private:
  char bytes_[512]{};
};

}  // namespace

PcboardDat ReadPcboardDat(const std::string& nativePath, const std::string& shownName,
                          std::span<const int> wanted) {
  const UniqueFd fd(::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd) throw PcboardDatError("cannot read " + shownName + ": " + std::strerror(errno));
  const int last =
      wanted.empty() ? 1 : std::max(1, *std::max_element(wanted.begin(), wanted.end()));
  auto isWanted = [&](int line) {
    return line == pcboard_line::kVersion ||
           (line != pcboard_line::kSysopPassword &&
            std::find(wanted.begin(), wanted.end(), line) != wanted.end());
  };

  PcboardDat dat;
  WipedBuffer buffer;
  int line = 1;
  std::string current;
  bool keeping = isWanted(line);
  bool endedInLine = false;  // bytes of the current line were read
  auto endLine = [&] {
    if (keeping) dat.lines[line] = TrimEnd(std::move(current));
    current.clear();
    dat.lineCount = line;
    ++line;
    keeping = isWanted(line);
    endedInLine = false;
  };
  while (line <= last) {
    const ssize_t got = ::read(fd.get(), buffer.data(), WipedBuffer::size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw PcboardDatError("cannot read " + shownName + ": " + std::strerror(errno));
    if (got == 0) break;
    for (ssize_t i = 0; i < got && line <= last; ++i) {
      const char c = buffer.data()[i];
      if (c == '\n') {
        endLine();
      } else if (c == '\x1a') {
        line = last + 1;  // a DOS editor's end of file
        endedInLine = false;
      } else {
        endedInLine = true;
        if (keeping && current.size() < kLongestLine) current.push_back(c);
      }
    }
    buffer.wipe();
  }
  if (endedInLine && line <= last) endLine();

  const auto version = dat.lines.find(pcboard_line::kVersion);
  dat.majorVersion = version == dat.lines.end() ? 0 : MajorVersion(version->second);
  if (dat.majorVersion == 0) {
    const std::string first = version == dat.lines.end() ? "" : version->second.substr(0, 40);
    throw PcboardDatError(
        shownName + " line 1 is " +
        (first.empty() ? std::string("empty") : "\"" + EscapedText(first) + "\"") +
        ", not PCBoard's version line (\"*** PCBoard Version 15.0 ...\"): "
        "this is not a PCBOARD.DAT");
  }
  dat.lines.erase(pcboard_line::kVersion);
  return dat;
}

}  // namespace bellwort
