// The spine of the monitor program: start-up, the main loop that alternates between the node
// monitor and the command of each node monitor result, the general handling of run-time
// failures, and the ends of the program (ESC, the result error screen).
#pragma once

#include <optional>
#include <string_view>

#include "monitor/state/monitor_commands.h"
#include "monitor/state/program_values.h"
#include "platform/services/platform.h"

namespace bellwort {

// Start-up up to the main loop: colour table and alerts, BELLWORT.CFG with the command-line
// override, the caller search list, the selection and search name. Returns false when the
// configuration could not be read (its error screen is then showing).
bool StartMonitor(Platform& platform, std::string_view commandTail, ProgramValues& values);

// What every run-time failure that a command does not handle itself leaves behind: the
// caller search off for the rest of the run, no node selected, no search name.
void RecoverFromRunTimeFailure(ProgramValues& values);

// Starts the command of a node monitor result under the general handling of run-time
// failures. Returns the exit status when the result ends the program, nothing when the
// main loop goes on with the node monitor.
std::optional<int> RunCommandForResult(Platform& platform, ProgramValues& values, int result);

// Node monitor, command, node monitor ... until the program ends; returns the exit status.
int RunMainLoop(Platform& platform, ProgramValues& values);

// The screen for a result no command takes (USERNET.DAT could not be opened); the program
// then ends with the cursor on row 15.
void ShowResultError(Platform& platform, int result);

}  // namespace bellwort
