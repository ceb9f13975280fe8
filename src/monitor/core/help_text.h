// The lines of the help screen (F1) and of the two pages of the extended help (ALT F1), as
// the screens draw them, taken from the command table.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "monitor/state/monitor_commands.h"

namespace bellwort {

inline constexpr std::array<HelpLine, kMonitorCommands.size()> kHelpScreenLines = [] {
  std::array<HelpLine, kMonitorCommands.size()> lines{};
  for (std::size_t at = 0; at < lines.size(); ++at) lines[at] = kMonitorCommands[at].help;
  return lines;
}();

inline constexpr int kExtendedHelpFirstRow = 3;
inline constexpr int kExtendedHelpColumn = 3;
// Page 1 fills its box from row 3 to row 22; page 2 takes the rest.
inline constexpr std::size_t kExtendedHelpPage1Lines = 20;

namespace help_detail {
template <std::size_t first, std::size_t count>
constexpr std::array<std::string_view, count> ExplainedLines() {
  std::array<std::string_view, count> lines{};
  for (std::size_t at = 0; at < count; ++at) lines[at] = kMonitorCommands[first + at].explained;
  return lines;
}
}  // namespace help_detail

inline constexpr std::array kExtendedHelpPage1 =
    help_detail::ExplainedLines<0, kExtendedHelpPage1Lines>();
inline constexpr std::array kExtendedHelpPage2 =
    help_detail::ExplainedLines<kExtendedHelpPage1Lines,
                                kMonitorCommands.size() - kExtendedHelpPage1Lines>();

}  // namespace bellwort
