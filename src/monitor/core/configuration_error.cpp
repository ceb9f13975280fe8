#include "monitor/core/configuration_error.h"

#include "toolkit/console.h"
#include "toolkit/screen.h"

namespace bellwort {

void ShowConfigurationError(Platform& platform) {
  ClearScreen(platform);
  platform.bell();
  VideoMemory& video = platform.video();
  const ColourTable colours;
  DrawBox(video, colours[0], 2, colours[3], 0, 1, 1, 5, 80);
  PrintCentred(video, "[ BELLWORT CONFIG ERROR ]", 1, colours[4]);
  PrintCentred(video, " BELLWORT.CFG File Not Found Please Create One And ReRun BELLWORT", 3,
               attr::kBright);
  Locate(platform, 6, 1);
  platform.present();
}

}  // namespace bellwort
