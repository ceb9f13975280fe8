/*
 * Two entry points hand the same platform and values to ViewNodeFiles and differ only in the kind
 * passed.
 */
#include "monitor/viewers/viewers.h"

#include "monitor/viewers/file_viewer.h"
#include "monitor/viewers/viewer_kind.h"

namespace bellwort {

void ViewCallerLog(Platform& platform, ProgramValues& values) {
  ViewNodeFiles(platform, values, CallerLogKind());
}

void ViewChatFile(Platform& platform, ProgramValues& values) {
  ViewNodeFiles(platform, values, ChatFileKind());
}

}  // namespace bellwort
