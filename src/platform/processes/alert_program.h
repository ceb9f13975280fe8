// The alert program on Linux (BELLWORT_ALERT_COMMAND): the user's program run directly, never
// through a shell, in a session of its own with standard input from /dev/null and its output
// appended to a log file (opened without following a link, and kept to its limit below). A watchdog
// process between the two waits for it and kills it when it runs too long, so nothing is left
// behind when this program ends first, and the program is never this process's child to reap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/services.h"

namespace bellwort {

inline constexpr double kAlertProgramTimeLimit = 30.0;  // seconds
// How long a start waits to learn whether the program could be started.
inline constexpr int kAlertProgramStartWaitMs = 1000;

// The most the log holds: a start that would pass it moves the log to NAME.1 (in place of an
// older one) and begins a new one.
inline constexpr std::uint64_t kAlertLogLimit = 1 << 20;

// The log the alert program's output goes to: $XDG_STATE_HOME/bellwort/alert-command.log,
// else ~/.local/state/bellwort/alert-command.log; empty when neither can be named.
std::string AlertProgramLogPath();

// BELLWORT_ALERT_COMMAND: the program's path, or a name looked up on PATH at each start;
// empty for none, when every start does nothing. A relative path is taken from the directory
// current now, since the monitor's CD commands change it later.
std::unique_ptr<AlertProgram> MakeAlertProgram(std::string_view setting, std::string logPath,
                                               double timeLimitSeconds = kAlertProgramTimeLimit);

}  // namespace bellwort
