#include "monitor/lists/lists.h"

namespace bellwort {

// Not built yet: the commands return straight to the node monitor.
void ShowSecurityLevels(Platform&, ProgramValues&) {}
void ShowCallerSearchList(Platform&, ProgramValues&) {}
void ShowSysopMenu(Platform&, ProgramValues&) {}

}  // namespace bellwort
