// PCBOARD.DAT, the settings file of one PCBoard node: one field a line, the first a version
// line. Only the lines asked for are kept; line 3, the sysop's password, is passed over byte
// by byte and never stored.
#pragma once

#include <map>
#include <span>
#include <stdexcept>
#include <string>

namespace bellwort {

namespace pcboard_line {
inline constexpr int kVersion = 1;
inline constexpr int kSysopPassword = 3;
inline constexpr int kChatDirectory = 26;
inline constexpr int kIndexDirectory = 28;
inline constexpr int kUsersFile = 29;
inline constexpr int kCallerLog = 30;
inline constexpr int kSecurityLevelFile = 32;
inline constexpr int kNodeStatusFile = 41;
inline constexpr int kNodeNumber = 91;
inline constexpr int kStatisticsFile = 200;
}  // namespace pcboard_line

// A file that cannot be read, or is no PCBOARD.DAT; what() names the file and the line.
struct PcboardDatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct PcboardDat {
  int majorVersion = 0;              // 14 or 15 from "*** PCBoard Version 15.0 ..."
  std::map<int, std::string> lines;  // the wanted lines the file holds, line ends and
                                     // trailing blanks removed
  int lineCount = 0;                 // lines read (reading stops after the last one wanted)
};

// Reads the lines wanted (never line 3) of the PCBOARD.DAT at the Linux path nativePath, which
// messages call shownName. Throws PcboardDatError when it cannot be read or line 1 is not a
// PCBoard version line.
PcboardDat ReadPcboardDat(const std::string& nativePath, const std::string& shownName,
                          std::span<const int> wanted);

}  // namespace bellwort
