// The security level list (F5), the caller search list screen (F6), the sysop menu (F8).
#pragma once

#include "monitor/state/program_values.h"
#include "platform/services/platform.h"

namespace bellwort {

void ShowSecurityLevels(Platform& platform, ProgramValues& values);
void ShowCallerSearchList(Platform& platform, ProgramValues& values);
void ShowSysopMenu(Platform& platform, ProgramValues& values);

}  // namespace bellwort
