/*
 * Starts the monitor, then alternates between the node monitor and the command its result selects
 * until a result ends the program. StartMonitor has to succeed first, because it fills the
 * ProgramValues that the loop and the commands share. A result is looked up in a switch, then in
 * the range of launcher results; one that fits neither brings up the error screen and ends the
 * loop with an exit status. A RuntimeFailure from the node monitor or a command is caught here,
 * and the loop goes on.
 */
#include "monitor/core/main_loop.h"

#include <string>

#include "monitor/core/configuration_error.h"
#include "monitor/core/key_commands.h"
#include "monitor/launcher/launcher.h"
#include "monitor/lists/lists.h"
#include "monitor/nodemon/node_monitor.h"
#include "monitor/state/program_end.h"
#include "monitor/state/reload.h"
#include "monitor/users/user_statistics.h"
#include "monitor/viewers/viewers.h"
#include "toolkit/basic_rules.h"
#include "toolkit/console.h"
#include "toolkit/failure.h"
#include "toolkit/screen.h"

namespace bellwort {

namespace {

// Runs the command of a result the table knows; false for any other result.
bool StartCommand(Platform& platform, ProgramValues& values, int command) {
  switch (command) {
    case result::kNetworkMonitor: RunNetworkMonitor(platform, values); return true;
    case result::kCallerStatistics: ShowCallerStatistics(platform, values); return true;
    case result::kHelp: ShowHelpScreen(platform); return true;
    case result::kCallerSearch: EnterCallerSearch(platform, values); return true;
    case result::kCallerLog: ViewCallerLog(platform, values); return true;
    case result::kChatFile: ViewChatFile(platform, values); return true;
    case result::kAlertSwitch: ToggleAlertSwitch(platform, values); return true;
    case result::kSecurityLevels: ShowSecurityLevels(platform, values); return true;
    case result::kCallerSearchList: ShowCallerSearchList(platform, values); return true;
    case result::kSysopMenu: ShowSysopMenu(platform, values); return true;
    case result::kDosShell: RunDosShell(platform); return true;
    case result::kUserByName: ShowUserByName(platform, values); return true;
    case result::kExtendedHelp: ShowExtendedHelp(platform); return true;
    default: break;
  }
  // Launcher results are negative and count downwards from -14 to -22, so the first one is the
  // upper bound and the last one the lower.
  if (command <= result::kFirstLaunch && command >= result::kLastLaunch) {
    LaunchUtility(platform, values, command);
    return true;
  }
  return false;
}

}  // namespace

bool StartMonitor(Platform& platform, std::string_view commandTail, ProgramValues& values) {
  values.alertSwitch = true;
  try {
    ReadConfiguration(platform, values.config);
    // Applied after the file is read, so that the command line has the last word. A failure in
    // either step counts as a configuration error.
    ApplyCommandLineOverride(values.config, commandTail);
  } catch (const RuntimeFailure&) {
    ShowConfigurationError(platform);
    return false;
  }
  // From here on the general handling of run-time failures is in force.
  if (NamesCallerSearchList(values.config)) {
    try {
      LoadCallerSearchList(platform, values);
    } catch (const RuntimeFailure&) {
      // A list that cannot be loaded does not stop the start-up; the monitor runs with the caller
      // search off.
      RecoverFromRunTimeFailure(values);
    }
  } else {
    values.callerSearchSwitch = false;
  }
  values.selectedNode.clear();
  values.searchName = " ";
  values.refreshInterval = 2;
  return true;
}

// The configuration, the alert switch and the refresh interval are left as they were.
void RecoverFromRunTimeFailure(ProgramValues& values) {
  values.callerSearchSwitch = false;
  values.selectedNode.clear();
  values.searchName = " ";
}

std::optional<int> RunCommandForResult(Platform& platform, ProgramValues& values, int command) {
  // Handled before the table, since StartCommand can only report whether a command ran, not that
  // the program should end.
  if (command == result::kShutdown) {
    ClearScreen(platform);
    platform.present();
    return exit_status::kEnded;
  }
  try {
    if (StartCommand(platform, values, command)) return std::nullopt;
  } catch (const RuntimeFailure& failure) {
    values.statusNotice = failure.notice();
    // A refused command still leaves its notice, but keeps the caller search, the selected node
    // and the search name.
    if (!failure.refused()) RecoverFromRunTimeFailure(values);
    return std::nullopt;
  }
  // Reached only when StartCommand did not know the result; a command that failed has already
  // returned to the loop above.
  ShowResultError(platform, command);
  return exit_status::kResultError;
}

int RunMainLoop(Platform& platform, ProgramValues& values) {
  for (;;) {
    int command = 0;
    try {
      command = RunNodeMonitor(platform, values);
    } catch (const RuntimeFailure&) {
      RecoverFromRunTimeFailure(values);
      // The node monitor gave no result to act on, so it is simply started again.
      continue;
    }
    if (const std::optional<int> status = RunCommandForResult(platform, values, command)) {
      return *status;
    }
  }
}

void ShowResultError(Platform& platform, int command) {
  platform.bell();
  ClearScreen(platform);
  VideoMemory& video = platform.video();
  DrawFullWidthFrame(video, 13);
  const auto printCentredEven = [&video](std::string_view text, int row, int attribute) {
    PrintAt(video, text, 0, row, CentredColumnEven(text.size()), attribute);
  };
  printCentredEven("[ Bellwort Error ]", 1, attr::kTitle);
  printCentredEven(" Error Code #" + NumberWithBlank(command), 3, attr::kBody);
  // Only this code gets an explanation; for others the number stands alone.
  if (command == kMissingFileResult) {
    printCentredEven("#271 Means A File Is Not Found. Check Your BELLWORT.CFG", 5, attr::kBody);
  }
  // Two rows below the box, which closes on row 13.
  Locate(platform, 15, 1);
  platform.present();
}

}  // namespace bellwort
