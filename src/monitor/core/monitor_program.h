// The monitor program from start-up to its end: returns the process exit status.
#pragma once

#include <string>

#include "platform/platform.h"

namespace bellwort {

// commandTail is the command line after the program name (the arguments joined by blanks).
int RunMonitorProgram(Platform& platform, const std::string& commandTail);

}  // namespace bellwort
