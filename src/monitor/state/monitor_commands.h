// The node monitor's commands in one table: the key that starts each, the result the node
// monitor ends with for it, and its lines on the help screen (F1) and in the extended help
// (ALT F1). The node monitor finds a key's command here, the help screens draw their lines
// from here, and the main loop starts the command of each result; a new command is one row
// here and its screen.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/codecs/key.h"

namespace bellwort {

// The result of each command key, as the node monitor returns it to the main loop.
enum class MonitorCommand {
  kNetworkMonitor = -1,       // ENTER
  kShutdown = -2,             // ESC
  kCallerStatistics = -3,     // F10
  kHelp = -4,                 // F1
  kCallerSearch = -5,         // F9
  kCallerLog = -6,            // F2
  kChatFile = -7,             // F3
  kAlertSwitch = -8,          // F4
  kSecurityLevels = -9,       // F5
  kCallerSearchList = -10,    // F6
  kSysopMenu = -11,           // F8
  kDosShell = -12,            // F7
  kUserByName = -13,          // CTRL F1
  kEditMenuDefinition = -14,  // CTRL F2, KEYLOOM
  kEditConfiguration = -15,   // CTRL F3, SETWELL
  kPackMessageBases = -16,    // CTRL F4, PCBPACK
  kPackUsersFile = -17,       // CTRL F5, PCBPACK /USERS
  kChangeStatistics = -18,    // CTRL F6, PCBSTATS
  kResetCallerNumber = -19,   // CTRL F7, PCBNUM
  kRunFiler = -20,            // CTRL F8, PCBFILER
  kRunSm = -21,               // CTRL F9, PCBSM
  kRunSetup = -22,            // CTRL F10, PCBSETUP
  kExtendedHelp = -23,        // ALT F1
};

constexpr int ResultCode(MonitorCommand command) {
  return static_cast<int>(command);
}

// A line of a help screen, where it stands.
struct HelpLine {
  int row;
  int column;
  std::string_view text;
};

struct MonitorCommandRow {
  Key key;
  MonitorCommand command;
  HelpLine help;               // on the help screen
  std::string_view explained;  // in the extended help, which lists the rows in table order
};

inline constexpr int kHelpLeftColumn = 5;
inline constexpr int kHelpRightColumn = 45;

inline constexpr std::array kMonitorCommands{
    MonitorCommandRow{keys::F(1),
                      MonitorCommand::kHelp,
                      {3, kHelpLeftColumn, "F1    - Displays Help Screen"},
                      "F1  - Displays Help Screen.  Will Display A Listing Of Usable Keys"},
    MonitorCommandRow{keys::F(2),
                      MonitorCommand::kCallerLog,
                      {4, kHelpLeftColumn, "F2    - Displays Callers Log"},
                      "F2  - Displays Callers Log.  Displays And Searches Your Callers Logs"},
    MonitorCommandRow{
        keys::F(3),
        MonitorCommand::kChatFile,
        {5, kHelpLeftColumn, "F3    - Displays Node Chat Files"},
        "F3  - Displays Node Chat Files.  Displays And Searches Your Node Chat Files"},
    MonitorCommandRow{
        keys::F(4),
        MonitorCommand::kAlertSwitch,
        {6, kHelpLeftColumn, "F4    - Toggles The Alert Switch"},
        "F4  - Toggles The Alert Switch.  Turns The Bellwort Caller Alerting ON / OFF"},
    MonitorCommandRow{keys::F(5),
                      MonitorCommand::kSecurityLevels,
                      {7, kHelpLeftColumn, "F5    - Displays Security Levels"},
                      "F5  - Displays Security Levels.  List And Or Print Security Levels"},
    MonitorCommandRow{keys::F(6),
                      MonitorCommand::kCallerSearchList,
                      {8, kHelpLeftColumn, "F6    - Displays Caller Search List"},
                      "F6  - Displays Caller Search List.  Lists Your Caller Search Database"},
    MonitorCommandRow{keys::F(7),
                      MonitorCommand::kDosShell,
                      {9, kHelpLeftColumn, "F7    - Dos Shell"},
                      "F7  - Dos Shell.  Shell To Dos"},
    MonitorCommandRow{keys::F(8),
                      MonitorCommand::kSysopMenu,
                      {10, kHelpLeftColumn, "F8    - Sysop Definable Keys"},
                      "F8  - Sysop Definable Keys.  Allows You To Have A Definable Menu"},
    MonitorCommandRow{keys::F(9),
                      MonitorCommand::kCallerSearch,
                      {11, kHelpLeftColumn, "F9    - Search For Caller"},
                      "F9  - Search For Caller.  Watch For A Caller To Come On"},
    MonitorCommandRow{keys::F(10),
                      MonitorCommand::kCallerStatistics,
                      {12, kHelpLeftColumn, "F10   - Displays User Stats"},
                      "F10 - Displays User Stats.  Displays A Callers Users Stats"},
    MonitorCommandRow{keys::Escape,
                      MonitorCommand::kShutdown,
                      {13, kHelpLeftColumn, "ESC   - Exits To Dos"},
                      "ESC - Exits To Dos.  Quit Bellwort"},
    MonitorCommandRow{keys::Enter,
                      MonitorCommand::kNetworkMonitor,
                      {14, kHelpLeftColumn, "ENTER - View Nodes Screen"},
                      "ENTER - View Nodes Screen.  Loads Up A Network Monitor ( QNM )"},
    MonitorCommandRow{
        keys::CtrlF(1),
        MonitorCommand::kUserByName,
        {3, kHelpRightColumn, "CTRL F1  - Display Any Users Stats"},
        "CTRL F1 - Display Any Users Stats.  Enter A Name And Display Their User Stats"},
    MonitorCommandRow{keys::CtrlF(2),
                      MonitorCommand::kEditMenuDefinition,
                      {4, kHelpRightColumn, "CTRL F2  - Load KEYLOOM "},
                      "CTRL F2 - Load KEYLOOM. Loads The MenuDefinable Utility"},
    MonitorCommandRow{keys::CtrlF(3),
                      MonitorCommand::kEditConfiguration,
                      {5, kHelpRightColumn, "CTRL F3  - Load SETWELL "},
                      "CTRL F3 - Load SETWELL. Loads The Bellwort Configuration Program "},
    MonitorCommandRow{
        keys::CtrlF(4),
        MonitorCommand::kPackMessageBases,
        {6, kHelpRightColumn, "CTRL F4  - Pack The Message Bases"},
        "CTRL F4 - Pack The Message Bases.  Packs Your Message Bases With Parameters"},
    MonitorCommandRow{keys::CtrlF(5),
                      MonitorCommand::kPackUsersFile,
                      {7, kHelpRightColumn, "CTRL F5  - Pack The Users Base"},
                      "CTRL F5 - Pack The Users Base.  Packs Your User Base With Paramaters "},
    MonitorCommandRow{keys::CtrlF(6),
                      MonitorCommand::kChangeStatistics,
                      {8, kHelpRightColumn, "CTRL F6  - Run PCBSTATS"},
                      "CTRL F6 - Run PCBSTATS.  Change Your Statistics Node Or System Stats"},
    MonitorCommandRow{keys::CtrlF(7),
                      MonitorCommand::kResetCallerNumber,
                      {9, kHelpRightColumn, "CTRL F7  - Reset Caller Number"},
                      "CTRL F7 - Reset Caller Number.  Allows You To Change Your Caller Number"},
    MonitorCommandRow{keys::CtrlF(8),
                      MonitorCommand::kRunFiler,
                      {10, kHelpRightColumn, "CTRL F8  - Run PCBFILER"},
                      "CTRL F8 - Run PCBFILER.  Shells And Runs The PCBfiler Program"},
    MonitorCommandRow{keys::CtrlF(9),
                      MonitorCommand::kRunSm,
                      {11, kHelpRightColumn, "CTRL F9  - RUN PCBSM"},
                      "CTRL F9  - RUN PCBSM.  Shells And Runs The PCBsm Program"},
    MonitorCommandRow{keys::CtrlF(10),
                      MonitorCommand::kRunSetup,
                      {12, kHelpRightColumn, "CTRL F10 - RUN PCBSETUP"},
                      "CTRL F10 - RUN PCBSETUP.  Shells and Runs The PCBsm Program"},
    MonitorCommandRow{keys::AltF(1),
                      MonitorCommand::kExtendedHelp,
                      {13, kHelpRightColumn, "ALT F1   - EXTENDED HELP"},
                      "ALT F1   - EXTENDED HELP.  Displays These Screens"},
};

// The command a key of the node monitor starts; nothing for a key that starts none.
constexpr std::optional<MonitorCommand> CommandForKey(Key key) {
  for (const MonitorCommandRow& row : kMonitorCommands) {
    if (row.key == key) return row.command;
  }
  return std::nullopt;
}

// The command of a node monitor result; nothing for a result no command takes.
constexpr std::optional<MonitorCommand> CommandForResult(int result) {
  for (const MonitorCommandRow& row : kMonitorCommands) {
    if (ResultCode(row.command) == result) return row.command;
  }
  return std::nullopt;
}

// The result the node monitor gives when the drive of USERNET.DAT does not exist
// (256 + DOS error 15); its screen carries a hint about BELLWORT.CFG.
inline constexpr int kMissingFileResult = 271;

}  // namespace bellwort
