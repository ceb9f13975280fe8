#include "monitor/launcher/launcher.h"

namespace bellwort {

// Not built yet: returns straight to the node monitor.
void LaunchUtility(Platform&, ProgramValues&, int) {}

}  // namespace bellwort
