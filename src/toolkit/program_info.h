// --help and --version, answered the same way by all four programs.
#pragma once

#include <optional>

namespace bellwort {

struct ProgramInfo {
  const char* name;        // "bellwort"
  const char* usage;       // "bellwort [USERNET.DAT]"
  const char* purpose;     // paragraph of what the program does
  const char* arguments;   // what the argument means
  const char* exitStatus;  // one line per status, each ended by a line end
};

// When argv holds --help or --version, prints the answer and returns the exit status.
std::optional<int> AnswerInfoRequest(const ProgramInfo& info, int argc, char** argv);

}  // namespace bellwort
