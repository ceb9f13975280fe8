/*
 * Cuts typed text at both ends; only the space character counts, so tabs stay.
 */
#include "monitor/launcher/typed_parameters.h"

namespace bellwort {

std::string TrimBlanks(std::string_view entry) {
  const std::size_t first = entry.find_first_not_of(' ');
  // Empty or all-blank input ends here, as there is no position to cut from.
  if (first == std::string_view::npos) return {};
  const std::size_t last = entry.find_last_not_of(' ');
  return std::string(entry.substr(first, last - first + 1));
}

}  // namespace bellwort
