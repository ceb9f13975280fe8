// The log of bellwort-web: one line per event on standard error, with the local time, written
// in one call so that lines never mix. Texts from the board arrive as UTF-8 glyphs already;
// any control byte left (C0 or C1), or a byte of no UTF-8 character, is written as \xNN by the
// escaping helper.
#pragma once

#include <string_view>

namespace bellwort {

void LogEvent(std::string_view line);

}  // namespace bellwort
