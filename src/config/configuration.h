// BELLWORT.CFG: fourteen lines, each meaning its position, taken exactly as stored. The
// monitor reads it at start-up (with the command-line override of line 3) and again after
// the configuration editor; the editors read it too.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/services/platform.h"

namespace bellwort {

inline constexpr const char* kConfigurationFileName = "BELLWORT.CFG";
inline constexpr int kConfigurationLines = 14;

namespace config_line {
inline constexpr int kReserved1 = 1;
inline constexpr int kReserved2 = 2;
inline constexpr int kNodeStatusFile = 3;
inline constexpr int kIndexDirectory = 4;
inline constexpr int kUsersFile = 5;
inline constexpr int kCallerLogPrefix = 6;
inline constexpr int kChatDirectory = 7;
inline constexpr int kCallerSearchList = 8;
inline constexpr int kLogFile = 9;
inline constexpr int kSecurityLevelFile = 10;
inline constexpr int kMenuDefinitionFile = 11;
inline constexpr int kUtilityDirectory = 12;
inline constexpr int kHomeDirectory = 13;
inline constexpr int kStatisticsFile = 14;
}  // namespace config_line

struct Configuration {
  std::array<std::string, kConfigurationLines> lines;

  // Lines are numbered 1 to 14.
  const std::string& line(int n) const { return lines.at(static_cast<std::size_t>(n - 1)); }
  std::string& line(int n) { return lines.at(static_cast<std::size_t>(n - 1)); }
};

// Reads the fourteen lines of BELLWORT.CFG in the current directory into config in order.
// Throws RuntimeFailure when the file cannot be opened or read or ends before line 14; the
// lines read before the failure keep their new values.
void ReadConfiguration(Platform& platform, Configuration& config);

// The command-line text after the program name may replace line 3.
void ApplyCommandLineOverride(Configuration& config, std::string_view commandTail);

}  // namespace bellwort
