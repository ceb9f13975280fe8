#include "monitor/lists/lists.h"

namespace bellwort {

// Waits for the menu definition file reader; returns straight to the node monitor meanwhile.
void ShowSysopMenu(Platform&, ProgramValues&) {}

}  // namespace bellwort
