// The outside utilities and the editors, CTRL F2 to CTRL F10 (results -14 to -22).
#pragma once

#include "monitor/state/program_values.h"
#include "platform/services/platform.h"

namespace bellwort {

void LaunchUtility(Platform& platform, ProgramValues& values, int result);

}  // namespace bellwort
