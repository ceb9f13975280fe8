// Text settings files: read line by line (CR LF, a bare LF accepted too) up to the Ctrl-Z that
// DOS editors put at the end, and written whole through the one replace of platform/, so a
// failed write leaves the old file as it was. Only a regular file is read (a device such as
// /dev/zero never ends), and a line longer than any of these formats holds refuses the file
// at once, so memory stays bounded and the program never reads on for long.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/unique_fd.h"
#include "platform/services/platform.h"

namespace bellwort {

// The byte that ends a DOS text file wherever it stands; nothing after it is read.
inline constexpr char kEndOfTextFile = 26;

// The longest line a text file may hold, its line end not counted: far above anything the
// settings files, PWRD or the caller search list hold.
inline constexpr std::size_t kLongestTextLine = 65536;

// The lines of a text file one at a time, as a format that reads on while it shows them needs.
// Every call throws RuntimeFailure when the file cannot be opened or read, or holds a line
// longer than kLongestTextLine.
class TextLineReader {
 public:
  TextLineReader(Platform& platform, std::string_view dosName);
  // The next line; nullopt at the end of the text. A last line without its line end counts.
  std::optional<std::string> next();

 private:
  bool fill();
  [[noreturn]] void refuseLongLine();

  std::string dosName_;
  std::string native_;
  UniqueFd fd_;
  char buffer_[8192];
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;  // the file or the text has ended
  std::size_t lineNumber_ = 0;
};

// Up to maxLines lines of the file (all when maxLines is 0), as TextLineReader reads them.
std::vector<std::string> ReadTextLines(Platform& platform, std::string_view dosName,
                                       std::size_t maxLines = 0);

struct WriteResult {
  bool ok = true;
  int dosError = 0;
  std::string message;     // what went wrong, for the user
  std::string afterwards;  // what the file holds now that the write failed
};

// Writes every line followed by CR LF. The file keeps its mode, owner, links and other names.
WriteResult WriteTextLines(Platform& platform, std::string_view dosName,
                           const std::vector<std::string>& lines);

}  // namespace bellwort
