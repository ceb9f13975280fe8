// SETWELL, the configuration editor: edits the fourteen lines of BELLWORT.CFG in the current
// directory on two edit pages and writes them back on request, creating a new file with
// default paths when there is none.
#pragma once

#include <array>
#include <string>

#include "config/configuration.h"
#include "platform/services/platform.h"

namespace bellwort {

// The name and version the editor's own screens show, also printed by --version.
inline constexpr const char* kSetwellVersion = "SETWELL v1.1";

// The content of a new BELLWORT.CFG, lines 1 to 14 at 0 to 13.
const std::array<std::string, kConfigurationLines>& DefaultConfigurationLines();

// Line 13 of a new BELLWORT.CFG: the current directory, as a DOS name when it lies on a mapped
// drive ("C:\\BELLWORT"), else as its Linux path, so that the monitor comes back to it after
// one of PCBoard's utilities.
std::string BellwortDirectoryLine(const DosPaths& paths);

// Runs the editor to its end and returns the program's exit status: 0 when it ended through
// its closing screen, 1 when it stopped on a file it could not read or write.
int RunSetwell(Platform& platform);

}  // namespace bellwort
