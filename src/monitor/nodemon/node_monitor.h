// The node monitor: the live node list, its navigation and alerts; returns the result of the
// command key pressed (or 256 + a DOS error when USERNET.DAT cannot be opened).
#pragma once

#include <string_view>

#include "monitor/state/program_values.h"
#include "platform/services/platform.h"

namespace bellwort {

int RunNodeMonitor(Platform& platform, ProgramValues& values);

// The status window's message line (row R - 1), the message after one blank, 78 columns.
void StatusLine(Platform& platform, const ProgramValues& values, std::string_view message,
                int attribute);

// A message on the status line of the node monitor screen that its last run left standing,
// until a key is pressed (and used up). A resize meanwhile draws that screen again for the
// new height, from a fresh read of the node status file, with the message.
void WaitOnStatusLine(Platform& platform, ProgramValues& values, std::string_view message,
                      int attribute);

}  // namespace bellwort
