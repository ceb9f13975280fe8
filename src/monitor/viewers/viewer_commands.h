// The three commands a viewer offers on its current node: the help screen (F1), the printout
// of the node's whole file (F2) and the search of it (F10). Each runs to its end; the viewer
// then starts again from the newest record.
#pragma once

#include <string_view>

#include "config/configuration.h"
#include "monitor/viewers/viewer_kind.h"
#include "platform/services/platform.h"

namespace bellwort {

// The copy that a printout is sent from, in the current directory.
inline constexpr std::string_view kTemporaryCopyName = "$$$$.$$$";

void ShowViewerHelp(Platform& platform, const ViewerKind& kind);
void PrintNodeFile(Platform& platform, const ViewerKind& kind, const Configuration& config,
                   int node);
void SearchNodeFile(Platform& platform, const ViewerKind& kind, const Configuration& config,
                    int node);

}  // namespace bellwort
