// The user statistics screen: F10 for the caller on the selected node, CTRL F1 by name.
#pragma once

#include "monitor/state/program_values.h"
#include "platform/services/platform.h"

namespace bellwort {

void ShowCallerStatistics(Platform& platform, ProgramValues& values);
void ShowUserByName(Platform& platform, ProgramValues& values);

}  // namespace bellwort
