// Text escaped for standard error.
#include "platform/codecs/escaped_text.h"

#include <cstdio>

#include "platform/codecs/utf8.h"

namespace bellwort {

namespace {

void AddEscaped(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

bool Printable(unsigned char byte, bool keepLineEnds) {
  return (byte >= 0x20 && byte < 0x7F) || (keepLineEnds && byte == '\n');
}

// The length of the well-formed UTF-8 sequence of a printable character at the start of
// text (no C1 control, surrogate or overlong form); 0 when there is none.
std::size_t PrintableSequence(std::string_view text) {
  const Utf8Character character = DecodeUtf8(text);
  return character.length >= 2 && character.code >= 0xA0 ? character.length : 0;
}

}  // namespace

std::string EscapedText(std::string_view text, bool keepLineEnds) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (Printable(byte, keepLineEnds)) {
      out += c;
    } else {
      AddEscaped(out, byte);
    }
  }
  return out;
}

std::string EscapedUtf8Text(std::string_view text, bool keepLineEnds) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    std::size_t taken = 1;
    if (Printable(byte, keepLineEnds)) {
      out += text[0];
    } else if (const std::size_t sequence = PrintableSequence(text); sequence > 0) {
      out += text.substr(0, sequence);
      taken = sequence;
    } else {
      AddEscaped(out, byte);
    }
    text.remove_prefix(taken);
  }
  return out;
}

void ReportFailure(std::string_view program, std::string_view message) {
  const std::string line = EscapedText(program) + ": " + EscapedText(message, true) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace bellwort
