// Blanks at the ends of a text: the fields of the board's files are padded with them, and
// what is typed or shown is read or drawn without them.
#pragma once

#include <string_view>

namespace bellwort {

// Which ends of a text lose their blanks.
enum class BlankEnds { kBoth, kLeading, kTrailing };

// The text without the blanks (spaces only: a tab, NUL or line end stays) at those ends.
std::string_view TrimBlanks(std::string_view text, BlankEnds ends = BlankEnds::kBoth);

}  // namespace bellwort
