// The outside utilities and the editors, CTRL F2 to CTRL F10.
#pragma once

#include "monitor/state/monitor_commands.h"
#include "monitor/state/program_values.h"
#include "platform/services/platform.h"

namespace bellwort {

// Any other command is no utility: nothing is run.
void LaunchUtility(Platform& platform, ProgramValues& values, MonitorCommand command);

}  // namespace bellwort
