// Text from outside (an environment value, a file name) on its way to standard error: no byte
// of it may act on the terminal, so each byte that is not printable ASCII is written as \xNN.
#pragma once

#include <string>
#include <string_view>

namespace bellwort {

// Every byte outside 0x20..0x7E as \xNN (ESC becomes \x1b); line ends too unless kept.
std::string EscapedText(std::string_view text, bool keepLineEnds = false);

// The same for text that is UTF-8 on purpose (a screen's glyphs, names shown as glyphs): a
// well-formed sequence of a printable character stays as it is, and every other byte (a
// control of either set, a stray or overlong byte) is written as \xNN.
std::string EscapedUtf8Text(std::string_view text, bool keepLineEnds = false);

// Prints "program: message" and a line end on standard error, the message escaped.
void ReportFailure(std::string_view program, std::string_view message);

}  // namespace bellwort
