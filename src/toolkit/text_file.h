// Text settings files: read line by line (CR LF, a bare LF accepted too) and written whole
// through a temporary file beside the target that is renamed over it, so a failed write
// leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace bellwort {

// Up to maxLines lines of the file (all when maxLines is 0); throws RuntimeFailure when the
// file cannot be opened or read. A last line without its line end counts as a line.
std::vector<std::string> ReadTextLines(Platform& platform, std::string_view dosName,
                                       std::size_t maxLines = 0);

struct WriteResult {
  bool ok = true;
  int dosError = 0;
  std::string message;  // what went wrong, for the user
};

// Writes every line followed by CR LF. The new file keeps the old one's permissions.
WriteResult WriteTextLines(Platform& platform, std::string_view dosName,
                           const std::vector<std::string>& lines);

}  // namespace bellwort
