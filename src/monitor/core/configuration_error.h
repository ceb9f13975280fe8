// The screen the monitor shows when BELLWORT.CFG cannot be read at start-up.
#pragma once

#include "platform/services/platform.h"

namespace bellwort {

// Drawn, bell sounded, cursor left on row 6, column 1. The caller then ends the program.
void ShowConfigurationError(Platform& platform);

}  // namespace bellwort
