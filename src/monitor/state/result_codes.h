// The results the node monitor ends with: one negative code per command key, which the main
// loop turns into its command, and the code of a node status file that cannot be opened.
#pragma once

namespace bellwort {

namespace result {
inline constexpr int kNetworkMonitor = -1;     // ENTER
inline constexpr int kShutdown = -2;           // ESC
inline constexpr int kCallerStatistics = -3;   // F10
inline constexpr int kHelp = -4;               // F1
inline constexpr int kCallerSearch = -5;       // F9
inline constexpr int kCallerLog = -6;          // F2
inline constexpr int kChatFile = -7;           // F3
inline constexpr int kAlertSwitch = -8;        // F4
inline constexpr int kSecurityLevels = -9;     // F5
inline constexpr int kCallerSearchList = -10;  // F6
inline constexpr int kSysopMenu = -11;         // F8
inline constexpr int kDosShell = -12;          // F7
inline constexpr int kUserByName = -13;        // CTRL F1
inline constexpr int kFirstLaunch = -14;       // CTRL F2 (menu definition editor)
inline constexpr int kLastLaunch = -22;        // CTRL F10 (PCBSETUP)
inline constexpr int kExtendedHelp = -23;      // ALT F1
}  // namespace result

// The result the node monitor gives when the drive of USERNET.DAT does not exist
// (256 + DOS error 15); its screen carries a hint about BELLWORT.CFG.
inline constexpr int kMissingFileResult = 271;

}  // namespace bellwort
