#include "platform/codecs/dos_output.h"

#include <cstdint>

#include "platform/codecs/cp437.h"

namespace bellwort {

std::string DosOutputForTerminal(std::string_view bytes) {
  constexpr int kTabStop = 8;
  std::string out;
  int column = 0;
  for (char c : bytes) {
    if (c == '\r') continue;
    if (c == '\n') {
      out += "\r\n";
      column = 0;
    } else if (c == '\t') {
      do {
        out.push_back(' ');
        ++column;
      } while (column % kTabStop != 0);
    } else {
      out += Cp437GlyphUtf8(static_cast<std::uint8_t>(c));
      ++column;
    }
  }
  return out;
}

}  // namespace bellwort
