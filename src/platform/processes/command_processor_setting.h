// BELLWORT_COMSPEC: the command processor that runs the command lines the monitor does not
// run itself. Unset (or the default written out, "/bin/sh -c"): the shell, with the DOS line
// made safe for it; "dosbox" or "dosbox:CONF": DOS itself in DOSBox, with a configuration file
// of the sysop's own added; anything else: a program of the sysop's (and its first arguments)
// that gets the line exactly as built.
#pragma once

#include <string>
#include <vector>

namespace bellwort {

struct ComspecSetting {
  enum class Kind { kDefaultShell, kOwnProgram, kDosBox };
  Kind kind = Kind::kDefaultShell;
  std::vector<std::string> words;   // the program and its arguments
  std::string dosboxConfiguration;  // the sysop's own DOSBox file, as an absolute path
};

// Throws std::invalid_argument for a setting that cannot work (a DOSBox configuration file
// that cannot be read).
ComspecSetting ReadComspecSetting(const char* setting);

}  // namespace bellwort
