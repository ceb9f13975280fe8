// FINDLST, the caller search list editor: edits the ten names of the caller search list that
// line 8 of BELLWORT.CFG names, creating the list with ten empty-slot marks when there is
// none.
#pragma once

#include "platform/services/platform.h"

namespace bellwort {

// The name and version the editor's own screens show, also printed by --version.
inline constexpr const char* kFindlstVersion = "FINDLST v1.0";

// Runs the editor to its end and returns the exit status: 0 when it ended through its
// closing screen, 1 when it stopped on a file it could not read or write.
int RunFindlst(Platform& platform);

}  // namespace bellwort
