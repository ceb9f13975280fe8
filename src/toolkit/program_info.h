// --help and --version, answered the same way by all four programs.
#pragma once

#include <optional>
#include <string>

namespace bellwort {

struct ProgramInfo {
  const char* name;        // "bellwort"
  const char* version;     // as the program's screens show it: "KEYLOOM v1.1"
  const char* usage;       // "bellwort [USERNET.DAT]"
  const char* purpose;     // paragraph of what the program does
  const char* arguments;   // what the argument means
  const char* exitStatus;  // one line per status, each ended by a line end
};

// The version of the whole suite, as its package carries it: "4.0.0".
const char* SuiteVersion();

// The --version answer: "KEYLOOM v1.1 (Bellwort 4.0.0)".
std::string VersionText(const ProgramInfo& info);

// When argv holds --help or --version, prints the answer and returns the exit status.
std::optional<int> AnswerInfoRequest(const ProgramInfo& info, int argc, char** argv);

}  // namespace bellwort
