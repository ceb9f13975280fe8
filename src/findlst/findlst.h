// FINDLST, the caller search list editor: edits the ten names of the caller search list that
// line 8 of BELLWORT.CFG names, creating the list with ten empty-slot marks when there is
// none.
#pragma once

#include "platform/platform.h"

namespace bellwort {

// Runs the editor to its end and returns the exit status: 0 when it ended through its
// closing screen, 1 when it stopped on a file it could not read or write.
int RunFindlst(Platform& platform);

}  // namespace bellwort
