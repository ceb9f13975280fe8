// Text escaped for standard error.
#include "platform/codecs/escaped_text.h"

#include <cstdio>

namespace bellwort {

std::string EscapedText(std::string_view text, bool keepLineEnds) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 0x20 && byte < 0x7F) || (keepLineEnds && c == '\n')) {
      out += c;
      continue;
    }
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
  return out;
}

void ReportFailure(std::string_view program, std::string_view message) {
  const std::string line = EscapedText(program) + ": " + EscapedText(message, true) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace bellwort
