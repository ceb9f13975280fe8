// The program-wide values of the monitor: created at start-up, owned by the main loop,
// handed to the node monitor and every command by reference.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/configuration.h"
#include "toolkit/screen.h"

namespace bellwort {

struct ProgramValues {
  Configuration config;
  bool alertSwitch = true;         // the paging and caller alerts are given
  bool callerSearchSwitch = true;  // off: the caller search list is not looked at for the run
  // The caller search list, entries 1 to 10 at indexes 0 to 9.
  std::array<std::string, 10> workingList;
  std::array<std::string, 10> displayList;
  std::string selectedNode;      // decimal text, or empty
  std::string searchName = " ";  // one blank: none
  std::int16_t refreshInterval = 2;
  std::string callerNameForF10;
  std::int16_t nodeCount = 0;
  int screenRows = 25;  // found by the last run of the node monitor
  // The status window has said once that the alert program could not be started.
  bool alertProgramProblemShown = false;
  // What the node monitor tells the sysop on its status line when it shows next (why a
  // command could not run, say); "" when nothing.
  std::string statusNotice;
};

}  // namespace bellwort
