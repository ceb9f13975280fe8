#include "config/configuration.h"

#include <vector>

#include "toolkit/basic_rules.h"
#include "toolkit/console.h"
#include "toolkit/failure.h"
#include "toolkit/screen.h"
#include "toolkit/text_file.h"

namespace bellwort {

void ReadConfiguration(Platform& platform, Configuration& config) {
  const std::vector<std::string> lines =
      ReadTextLines(platform, kConfigurationFileName, kConfigurationLines);
  for (std::size_t i = 0; i < lines.size(); ++i) config.lines[i] = lines[i];
  if (lines.size() < static_cast<std::size_t>(kConfigurationLines)) {
    throw RuntimeFailure(dos_error::kReadFault, "BELLWORT.CFG ends before line 14");
  }
}

void ApplyCommandLineOverride(Configuration& config, std::string_view commandTail) {
  std::size_t start = 0;
  while (start < commandTail.size() && commandTail[start] == ' ') ++start;
  const std::string text = UpperAscii(commandTail.substr(start));
  if (text.size() <= 3) return;
  const std::size_t dot = text.find('.');
  const std::size_t p = dot == std::string::npos ? 0 : dot + 1;
  config.line(config_line::kNodeStatusFile) = text.substr(0, std::min(text.size(), p + 4));
}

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
