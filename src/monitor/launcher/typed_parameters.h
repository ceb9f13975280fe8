// Parameters typed on a launcher screen: blanks cut at both ends, as the utilities get them.
#pragma once

#include <string>
#include <string_view>

namespace bellwort {

// The entry without blanks at either end.
std::string TrimBlanks(std::string_view entry);

}  // namespace bellwort
