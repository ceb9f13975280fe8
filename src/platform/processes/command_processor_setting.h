// BELLWORT_COMSPEC: the command processor that runs the command lines the monitor does not
// run itself. Unset, or a POSIX shell followed by -c (sh, dash, bash, ksh, mksh or zsh by any
// path, or busybox sh): that shell (/bin/sh when unset), with the DOS line made safe for it;
// "dosbox" or "dosbox:CONF": DOS itself in DOSBox, with a configuration file of the sysop's
// own added; anything else: a program of the sysop's (and its first arguments) that gets the
// line exactly as built.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bellwort {

struct ComspecSetting {
  enum class Kind { kDefaultShell, kOwnProgram, kDosBox };
  Kind kind = Kind::kDefaultShell;
  std::vector<std::string> words{"/bin/sh", "-c"};  // the program and its arguments
  std::string dosboxConfiguration;  // the sysop's own DOSBox file, as an absolute path
};

// Whether the words of the setting name a POSIX shell and -c.
bool IsShellSetting(const std::vector<std::string>& words);

// Throws std::invalid_argument for a setting that cannot work (a DOSBox configuration file
// that cannot be read).
ComspecSetting ReadComspecSetting(std::string_view setting);

}  // namespace bellwort
