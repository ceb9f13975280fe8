// Text escaped for standard error.
#include "platform/codecs/escaped_text.h"

#include <cstdio>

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
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code < 0xA0) return 0;  // the C1 controls U+0080..U+009F
  return length;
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
