#include "monitor/state/reload.h"

#include "settings/caller_list.h"
#include "toolkit/failure.h"

namespace bellwort {

bool NamesCallerSearchList(const Configuration& config) {
  return config.line(config_line::kCallerSearchList).size() > 3;
}

void LoadCallerSearchList(Platform& platform, ProgramValues& values) {
  const CallerList list =
      ReadCallerList(platform, values.config.line(config_line::kCallerSearchList));
  for (std::size_t i = 0; i < list.linesRead; ++i) {
    values.workingList[i] = list.names[i];
    values.displayList[i] = list.names[i];
  }
  if (!list.complete()) {
    throw RuntimeFailure(dos_error::kReadFault, "the caller search list ends before name 10");
  }
}

void ReloadConfiguration(Platform& platform, ProgramValues& values) {
  // SETWELL may have mapped a drive in BELLWORT.DRV for a path it saved. A file it left bad
  // keeps the drives as they were; the next start names the line.
  platform.paths().reload();
  ReadConfiguration(platform, values.config);
  if (NamesCallerSearchList(values.config)) {
    LoadCallerSearchList(platform, values);
  } else {
    values.callerSearchSwitch = false;
  }
}

void ReloadCallerSearchList(Platform& platform, ProgramValues& values) {
  LoadCallerSearchList(platform, values);
}

}  // namespace bellwort
