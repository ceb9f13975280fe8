/*
 * Start-up fills one ProgramValues object, which the loop then hands by reference to the node
 * monitor and to the commands that need it, so the selected node, the search name and the switches
 * carry over from screen to screen. The node monitor ends with a number, which is looked up as a
 * command and run; an empty optional sends control round again, and a status ends the loop.
 * StartMonitor has to succeed first, because the loop relies on the configuration and defaults it
 * sets.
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

// Starts the command of a result; a command added to the table without a case here is
// named by the compiler.
void StartCommand(Platform& platform, ProgramValues& values, MonitorCommand command) {
  switch (command) {
    case MonitorCommand::kNetworkMonitor: RunNetworkMonitor(platform, values); return;
    case MonitorCommand::kShutdown: return;  // the main loop ends the program itself
    case MonitorCommand::kCallerStatistics: ShowCallerStatistics(platform, values); return;
    case MonitorCommand::kHelp: ShowHelpScreen(platform); return;
    case MonitorCommand::kCallerSearch: EnterCallerSearch(platform, values); return;
    case MonitorCommand::kCallerLog: ViewCallerLog(platform, values); return;
    case MonitorCommand::kChatFile: ViewChatFile(platform, values); return;
    case MonitorCommand::kAlertSwitch: ToggleAlertSwitch(platform, values); return;
    case MonitorCommand::kSecurityLevels: ShowSecurityLevels(platform, values); return;
    case MonitorCommand::kCallerSearchList: ShowCallerSearchList(platform, values); return;
    case MonitorCommand::kSysopMenu: ShowSysopMenu(platform, values); return;
    case MonitorCommand::kDosShell: RunDosShell(platform); return;
    case MonitorCommand::kUserByName: ShowUserByName(platform, values); return;
    case MonitorCommand::kExtendedHelp: ShowExtendedHelp(platform); return;
    // These nine share one entry point, which gets the command passed on because it switches on it
    // again to pick the utility.
    case MonitorCommand::kEditMenuDefinition:
    case MonitorCommand::kEditConfiguration:
    case MonitorCommand::kPackMessageBases:
    case MonitorCommand::kPackUsersFile:
    case MonitorCommand::kChangeStatistics:
    case MonitorCommand::kResetCallerNumber:
    case MonitorCommand::kRunFiler:
    case MonitorCommand::kRunSm:
    case MonitorCommand::kRunSetup: LaunchUtility(platform, values, command); return;
  }
}

}  // namespace

bool StartMonitor(Platform& platform, std::string_view commandTail, ProgramValues& values) {
  values.alertSwitch = true;
  try {
    ReadConfiguration(platform, values.config);
    // The override follows the read because it works on the configuration just loaded. A failure
    // in either step ends start-up before the selection and search name are set.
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
      // A list that cannot be loaded does not stop the start: the search is switched off and the
      // function still returns true.
      RecoverFromRunTimeFailure(values);
    }
  } else {
    values.callerSearchSwitch = false;
  }
  values.selectedNode.clear();
  // A single blank, not an empty string, means no name; the caller list screen compares with
  // exactly this value.
  values.searchName = " ";
  values.refreshInterval = 2;
  return true;
}

// The configuration, the alert switch and the refresh interval stay as they were, so the node
// monitor can carry on with them.
void RecoverFromRunTimeFailure(ProgramValues& values) {
  values.callerSearchSwitch = false;
  values.selectedNode.clear();
  values.searchName = " ";
}

std::optional<int> RunCommandForResult(Platform& platform, ProgramValues& values, int result) {
  const std::optional<MonitorCommand> command = CommandForResult(result);
  if (!command) {
    ShowResultError(platform, result);
    return exit_status::kResultError;
  }
  // Handled before StartCommand, whose case for it does nothing and would send the loop back to
  // the node monitor.
  if (*command == MonitorCommand::kShutdown) {
    ClearScreen(platform);
    platform.present();
    return exit_status::kEnded;
  }
  try {
    StartCommand(platform, values, *command);
  } catch (const RuntimeFailure& failure) {
    values.statusNotice = failure.notice();
    // A refused command leaves its notice but keeps the selected node and the search; any other
    // failure resets them as well.
    if (!failure.refused()) RecoverFromRunTimeFailure(values);
  }
  return std::nullopt;
}

int RunMainLoop(Platform& platform, ProgramValues& values) {
  for (;;) {
    int result = 0;
    try {
      result = RunNodeMonitor(platform, values);
    } catch (const RuntimeFailure&) {
      RecoverFromRunTimeFailure(values);
      // Skips the command step, since no result came back to look up.
      continue;
    }
    // Tests whether a status is present, not its value, so a status of 0 ends the loop too.
    if (const std::optional<int> status = RunCommandForResult(platform, values, result)) {
      return *status;
    }
  }
}

void ShowResultError(Platform& platform, int result) {
  platform.bell();
  ClearScreen(platform);
  VideoMemory& video = platform.video();
  DrawFullWidthFrame(video, 13);
  const auto printCentredEven = [&video](std::string_view text, int row, int attribute) {
    PrintAt(video, text, 0, row, CentredColumnEven(text.size()), attribute);
  };
  printCentredEven("[ Bellwort Error ]", 1, attr::kTitle);
  printCentredEven(" Error Code #" + NumberWithBlank(result), 3, attr::kBody);
  if (result == kMissingFileResult) {
    printCentredEven("#271 Means A File Is Not Found. Check Your BELLWORT.CFG", 5, attr::kBody);
  }
  // Two rows below the frame's bottom edge at row 13, so later terminal output starts clear of the
  // box.
  Locate(platform, 15, 1);
  platform.present();
}

}  // namespace bellwort
