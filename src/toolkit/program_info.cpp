/*
 * Builds the version and help answers from a ProgramInfo and prints them to standard output,
 * handing the caller an exit status instead of ending the process itself.
 */
#include "toolkit/program_info.h"

#include <cstdio>
#include <cstring>

#include "platform/program/known_settings.h"

namespace bellwort {

const char* SuiteVersion() {
  return BELLWORT_VERSION;
}

std::string VersionText(const ProgramInfo& info) {
  return std::string(info.version) + " (Bellwort " + SuiteVersion() + ")";
}

// The first request in argument order wins, so "-h --version" prints only the help. Other
// arguments are passed over without complaint.
std::optional<int> AnswerInfoRequest(const ProgramInfo& info, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s\n", VersionText(info).c_str());
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("Usage: %s\n\n%s\n\n%s\n\n%s\nExit status:\n%s", info.usage, info.purpose,
                  info.arguments, EnvironmentHelp(info.name).c_str(), info.exitStatus);
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace bellwort
