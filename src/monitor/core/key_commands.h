// The small commands the monitor core carries out itself: the help screens, the alert
// switch, the DOS shell, the caller search name and the network monitor command.
#pragma once

#include "monitor/state/program_values.h"
#include "platform/services/platform.h"

namespace bellwort {

// F1: the key list on one screen, until any key.
void ShowHelpScreen(Platform& platform);

// ALT F1: two pages; ESC on page 1 returns, PAGE UP on page 2 goes back to page 1.
void ShowExtendedHelp(Platform& platform);

// F4: turns the alerts off or on, says so on the node monitor's status line, waits for a key.
void ToggleAlertSwitch(Platform& platform, ProgramValues& values);

// F7: the interactive shell, until the sysop leaves it.
void RunDosShell(Platform& platform);

// F9: the one-off caller name to watch for; an empty entry watches for nobody.
void EnterCallerSearch(Platform& platform, ProgramValues& values);

// ENTER: the sysop's network monitor for the selected node, "NODE n n".
void RunNetworkMonitor(Platform& platform, const ProgramValues& values);

}  // namespace bellwort
