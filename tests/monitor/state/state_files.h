// The settings files of a small board for the monitor's tests: BELLWORT.CFG naming paths on
// drive C: (the test directory) and a caller search list.
#pragma once

#include <array>
#include <map>
#include <string>

#include "testkit/text_files.h"

namespace bellwort::testing {

// The fourteen lines, CR LF ended; replaced lines by number.
inline std::string ConfigurationText(const std::map<int, std::string>& replaced = {}) {
  std::array<std::string, 14> lines{
      "reserved 1",     "reserved 2",           "C:\\PCB\\USERNET.DAT",
      "C:\\PCB\\",      "C:\\PCB\\USERS",       "C:\\PCB\\CALLER",
      "C:\\PCB\\GEN\\", "C:\\BELLWORT.CAL",     "C:\\BELLWORT.LOG",
      "C:\\PCB\\PWRD",  "C:\\BELLWORT.DEF",     "C:\\NODE3",
      "C:\\",           "C:\\PCB\\PCBSTATS.DAT"};
  for (const auto& [number, text] : replaced) lines.at(static_cast<std::size_t>(number - 1)) = text;
  return CrLfLines({lines.begin(), lines.end()});
}

// count names "NAME 1" ... as CR LF lines.
inline std::string CallerListText(int count, const std::string& stem = "NAME ") {
  return NumberedLines(stem, count);
}

}  // namespace bellwort::testing
