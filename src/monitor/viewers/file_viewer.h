// The viewer that both the caller log (F2) and the chat file (F3) commands run: one node's
// file a page of 20 lines at a time, newest line first, with "+" and "-" to the next and
// previous node and the help, print and search commands on the node shown.
#pragma once

#include "monitor/state/program_values.h"
#include "monitor/viewers/viewer_kind.h"
#include "platform/services/platform.h"

namespace bellwort {

void ViewNodeFiles(Platform& platform, ProgramValues& values, const ViewerKind& kind);

}  // namespace bellwort
