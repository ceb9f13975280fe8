// Reading the caller search list and the configuration again while the monitor runs: at
// start-up, after the configuration editor and after the caller search list editor. A file
// that cannot be read is a run-time failure (RuntimeFailure), left to the main loop.
#pragma once

#include "monitor/state/program_values.h"
#include "platform/services/platform.h"

namespace bellwort {

// Line 8 longer than 3 characters: a shorter one (at most a drive and its root) names no
// list, and the caller search is off.
bool NamesCallerSearchList(const Configuration& config);

// Reads the ten names of the list named by configuration line 8 into the working list and
// the display copy (which clears every found mark). Throws RuntimeFailure when the file
// cannot be opened or read or holds fewer than ten lines; the names read before then stay.
// Never switches the caller search on.
void LoadCallerSearchList(Platform& platform, ProgramValues& values);

// After the configuration editor: reads the fourteen lines again (no command-line override,
// so line 3 is the file's), then the caller search list when the new line 8 is longer than
// 3 characters; a shorter line 8 switches the caller search off. Throws RuntimeFailure when
// either file cannot be read; configuration lines read before the failure keep their new
// values.
void ReloadConfiguration(Platform& platform, ProgramValues& values);

// After the caller search list editor: reads the list again from line 8, whatever its length.
// Throws RuntimeFailure as LoadCallerSearchList does.
void ReloadCallerSearchList(Platform& platform, ProgramValues& values);

}  // namespace bellwort
