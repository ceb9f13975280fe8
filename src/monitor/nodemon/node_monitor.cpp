#include "monitor/nodemon/node_monitor.h"

namespace bellwort {

// Not built yet: the node monitor ends the program at once, as ESC would.
int RunNodeMonitor(Platform&, ProgramValues&) { return -2; }
void StatusLine(Platform&, const ProgramValues&, std::string_view, int) {}

}  // namespace bellwort
