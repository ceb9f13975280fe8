#include "monitor/users/user_statistics.h"

namespace bellwort {

// Not built yet: both commands return straight to the node monitor.
void ShowCallerStatistics(Platform&, ProgramValues&) {}
void ShowUserByName(Platform&, ProgramValues&) {}

}  // namespace bellwort
