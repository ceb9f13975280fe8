#include "monitor/viewers/viewers.h"

namespace bellwort {

// Not built yet: both commands return straight to the node monitor.
void ViewCallerLog(Platform&, ProgramValues&) {}
void ViewChatFile(Platform&, ProgramValues&) {}

}  // namespace bellwort
