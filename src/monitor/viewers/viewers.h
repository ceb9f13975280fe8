// The caller log viewer (F2) and the chat file viewer (F3) of the selected node.
#pragma once

#include "monitor/state/program_values.h"
#include "platform/services/platform.h"

namespace bellwort {

void ViewCallerLog(Platform& platform, ProgramValues& values);
void ViewChatFile(Platform& platform, ProgramValues& values);

}  // namespace bellwort
