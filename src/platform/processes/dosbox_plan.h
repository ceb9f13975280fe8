// How one command line is run by DOS itself in DOSBox: the arguments of a DOSBox started with
// configuration files of its own (sound off, cycles=max, and nothing read from or written to
// the user's DOSBox configuration), an autoexec that mounts every mapped drive, makes the
// drive and directory current that the monitor's CD made current on the host, runs the line
// as it stands (DOS's command processor parses it) and leaves; without a display, what the
// line writes to DOS standard output goes to a file on a drive of its own, to be shown in the
// terminal afterwards.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_paths.h"

namespace bellwort {

struct DosBoxRequest {
  DosPaths::DriveMap drives;           // letter to host directory
  std::string currentDirectory;        // the host directory current now
  std::string commandLine;             // "": an interactive DOS prompt, left with EXIT
  std::string workDirectory;           // a private directory for the files of this run
  std::string sysopConfiguration;      // a DOSBox configuration file of the sysop's, or ""
  bool display = false;                // a window can be shown (else SDL's dummy video driver)
  std::size_t sysopAutoexecBytes = 0;  // what its [autoexec] adds (AutoexecBytes of its text)
};

struct DosBoxPlan {
  // Non-empty when the line cannot be run this way; says why, to the sysop.
  std::string refusal;
  std::vector<std::string> arguments;    // dosbox and its options
  std::vector<std::string> environment;  // NAME=VALUE for DOSBox's process
  std::string settingsFile, settings;    // written before the run
  std::string autoexecFile, autoexec;
  std::string captureDirectory;  // mounted for the capture, made before the run
  std::string captureFile;       // what DOS wrote to standard output; "" when none
  std::string logFile;           // DOSBox's own messages
};

// The most DOSBox's autoexec holds, the lines of every configuration file's [autoexec] with
// their line ends together: DOSBox stops at once on more ("Autoexec.bat file overflow").
inline constexpr std::size_t kDosBoxAutoexecBytes = 4096;

DosBoxPlan PlanDosBoxRun(const DosBoxRequest& request);

// What the [autoexec] section of a DOSBox configuration file adds to the autoexec: each line
// and its line end.
std::size_t AutoexecBytes(std::string_view configuration);

// Whether the host name is a DOS name (eight characters, a dot and three at most), which is
// the only kind DOSBox finds a directory by.
bool IsDosName(const std::string& name);

}  // namespace bellwort
