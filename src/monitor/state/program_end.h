// The ends of the monitor program and the exit status of each, and the exception that ends
// it from deep inside a screen (lost connection, an empty node status file): caught by the
// program's outermost frame, which returns the status.
#pragma once

namespace bellwort {

// Every end has its own status, so a script around the monitor can tell them apart; only an
// end the sysop chose, or an empty node status file, counts as success. --help and the
// README list them.
namespace exit_status {
inline constexpr int kEnded = 0;               // ESC, or an empty node status file
inline constexpr int kCouldNotRun = 1;         // a bad setting, no terminal, a failure
inline constexpr int kConfigurationError = 2;  // BELLWORT.CFG could not be read
inline constexpr int kResultError = 3;         // the node status file could not be opened
inline constexpr int kLostConnection = 4;      // the node status file could not be reached
}  // namespace exit_status

struct ProgramEnd {
  int exitStatus = exit_status::kEnded;
};

}  // namespace bellwort
