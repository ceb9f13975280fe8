/*
 * Draws a boxed error message with a bell and presents it at once. The box ends on row 5, so the
 * cursor goes to row 6, clear of the box.
 */
#include "monitor/core/configuration_error.h"

#include "toolkit/console.h"
#include "toolkit/screen.h"

namespace bellwort {

void ShowConfigurationError(Platform& platform) {
  ClearScreen(platform);
  platform.bell();
  VideoMemory& video = platform.video();
  DrawFullWidthFrame(video, 5);
  PrintCentred(video, "[ BELLWORT CONFIG ERROR ]", 1, attr::kTitle);
  PrintCentred(video, " BELLWORT.CFG File Not Found Please Create One And ReRun BELLWORT", 3,
               attr::kBright);
  Locate(platform, 6, 1);
  platform.present();
}

}  // namespace bellwort
