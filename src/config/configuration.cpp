#include "config/configuration.h"

#include <vector>

#include "toolkit/basic_rules.h"
#include "toolkit/failure.h"
#include "toolkit/text_file.h"

namespace bellwort {

void ReadConfiguration(Platform& platform, Configuration& config) {
  const std::vector<std::string> lines =
      ReadTextLines(platform, kConfigurationFileName, kConfigurationLines);
  for (std::size_t i = 0; i < lines.size(); ++i) config.lines[i] = lines[i];
  // Checked after the copy: a file of 5 lines replaces the first 5 and leaves the other 9 as they
  // were.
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

}  // namespace bellwort
