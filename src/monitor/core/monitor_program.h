// The monitor program from start-up to its end: returns the process exit status.
#pragma once

#include <string>

#include "platform/services/platform.h"

namespace bellwort {

// The name and version the node monitor's title shows, also printed by --version.
inline constexpr const char* kMonitorVersion = "Bellwort v4.0";

// commandTail is the command line after the program name (the arguments joined by blanks).
int RunMonitorProgram(Platform& platform, const std::string& commandTail);

}  // namespace bellwort
