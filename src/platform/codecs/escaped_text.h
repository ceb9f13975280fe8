// Text from outside (an environment value, a file name) on its way to standard error: no byte
// of it may act on the terminal, so each byte that is not printable ASCII is written as \xNN.
#pragma once

#include <string>
#include <string_view>

namespace bellwort {

// Every byte outside 0x20..0x7E as \xNN (ESC becomes \x1b); line ends too unless kept.
std::string EscapedText(std::string_view text, bool keepLineEnds = false);

// Prints "program: message" and a line end on standard error, the message escaped.
void ReportFailure(std::string_view program, std::string_view message);

}  // namespace bellwort
