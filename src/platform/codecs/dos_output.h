// What a DOS program wrote to its standard output, made into text for the terminal: each
// byte its code page 437 glyph, a line end a line end, a tab blanks to the next tab stop,
// so that nothing it wrote reaches the terminal as a control sequence.
#pragma once

#include <string>
#include <string_view>

namespace bellwort {

std::string DosOutputForTerminal(std::string_view bytes);

}  // namespace bellwort
