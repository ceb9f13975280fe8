// The alert switch, the DOS shell, the caller search name and the network monitor command.
#include "monitor/core/key_commands.h"

#include <string>

#include "monitor/nodemon/node_colours.h"
#include "monitor/nodemon/node_monitor.h"
#include "platform/codecs/command_line.h"
#include "toolkit/console.h"
#include "toolkit/screen.h"

namespace bellwort {

void ToggleAlertSwitch(Platform& platform, ProgramValues& values) {
  // The node monitor screen is still showing; only its status line changes.
  if (values.alertSwitch) {
    // Changed before the message is shown, so the new state already holds while the key is
    // awaited.
    values.alertSwitch = false;
    WaitOnStatusLine(platform, values, "Alert is now off Press F4 to turn it on. Press Any Key",
                     node_attr::kStatus);
  } else {
    values.alertSwitch = true;
    WaitOnStatusLine(platform, values, "Alert is now on Press F4 to turn it off.  Press Any Key",
                     node_attr::kStatus);
  }
}

void RunDosShell(Platform& platform) {
  ClearScreen(platform);
  SetTextColor(platform, 15);
  PrintLine(platform, "Dos Shell - Type EXIT To Return To Bellwort");
  platform.runShell();
}

void EnterCallerSearch(Platform& platform, ProgramValues& values) {
  ClearScreen(platform);
  VideoMemory& video = platform.video();
  DrawFullWidthFrame(video, 3);
  PrintCentred(video, "[ Caller Search ]", 1, attr::kTitle);
  PrintAt(video, "Enter Caller Name: ", 0, 2, 2, attr::kBody);
  // The label has 19 characters and fills columns 2 to 20, so typing starts on its closing blank,
  // one column after the colon.
  Locate(platform, 2, 20);
  SetTextColor(platform, 15);
  const std::string name = EnterValue(platform);
  // A single blank, not an empty string, stands for no name: start-up and failure recovery set the
  // same value, and the caller search list screen compares against it.
  values.searchName = name.empty() ? " " : name;
}

void RunNetworkMonitor(Platform& platform, const ProgramValues& values) {
  ClearScreen(platform);
  // The screen is cleared the moment the network monitor ends; it only writes output, which
  // is better kept in the terminal than in a window of its own.
  platform.runCommand(CommandLine("NODE " + values.selectedNode + " " + values.selectedNode)
                          .writesOutputOnly()
                          .asksNoKeyAfter());
  ClearScreen(platform);
}

}  // namespace bellwort
