// setwell --from-pcboard PATH: BELLWORT.CFG in the current directory set from a node's
// PCBOARD.DAT, without a terminal, so that the paths the board already knows need not be typed.
#pragma once

#include <string>

#include "platform/services/platform.h"

namespace bellwort {

struct FromPcboardResult {
  int status = 0;
  std::string report;   // for standard output: one line per configuration line set
  std::string failure;  // for standard error when status is 1
};

// Reads the PCBOARD.DAT named by path (a DOS name through the drive mapping, or a Linux path)
// and writes BELLWORT.CFG: lines 3 to 7, 10 and 14 from it, line 12 its directory, the others
// as they were (the defaults for a new file). Report and failure are escaped already.
FromPcboardResult SetFromPcboard(Platform& platform, const std::string& path);

}  // namespace bellwort
