// Text settings files: read line by line (CR LF, a bare LF accepted too) up to the Ctrl-Z that
// DOS editors put at the end, and written whole through the one replace of platform/, so a
// failed write leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/platform.h"

namespace bellwort {

// The byte that ends a DOS text file wherever it stands; nothing after it is read.
inline constexpr char kEndOfTextFile = 26;

// Up to maxLines lines of the file (all when maxLines is 0); throws RuntimeFailure when the
// file cannot be opened or read. A last line without its line end counts as a line.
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
