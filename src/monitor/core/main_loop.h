// The spine of the monitor program: start-up, the main loop that alternates between the node
// monitor and the command of each node monitor result, the general handling of run-time
// failures, and the ends of the program (ESC, the result error screen).
#pragma once

#include <optional>
#include <string_view>

#include "monitor/core/program_values.h"
#include "platform/platform.h"

namespace bellwort {

namespace result {
inline constexpr int kNetworkMonitor = -1;     // ENTER
inline constexpr int kShutdown = -2;           // ESC
inline constexpr int kCallerStatistics = -3;   // F10
inline constexpr int kHelp = -4;               // F1
inline constexpr int kCallerSearch = -5;       // F9
inline constexpr int kCallerLog = -6;          // F2
inline constexpr int kChatFile = -7;           // F3
inline constexpr int kAlertSwitch = -8;        // F4
inline constexpr int kSecurityLevels = -9;     // F5
inline constexpr int kCallerSearchList = -10;  // F6
inline constexpr int kSysopMenu = -11;         // F8
inline constexpr int kDosShell = -12;          // F7
inline constexpr int kUserByName = -13;        // CTRL F1
inline constexpr int kFirstLaunch = -14;       // CTRL F2 (menu definition editor)
inline constexpr int kLastLaunch = -22;        // CTRL F10 (PCBSETUP)
inline constexpr int kExtendedHelp = -23;      // ALT F1
}  // namespace result

// The result the node monitor gives when the drive of USERNET.DAT does not exist
// (256 + DOS error 15); its screen carries a hint about BELLWORT.CFG.
inline constexpr int kMissingFileResult = 271;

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
void ShowResultError(Platform& platform, const ProgramValues& values, int result);

}  // namespace bellwort
