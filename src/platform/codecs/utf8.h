// One character of UTF-8 text, decoded strictly: a sequence that is cut short, overlong, a
// surrogate or past Unicode's end is no character at all.
#pragma once

#include <cstddef>
#include <string_view>

namespace bellwort {

struct Utf8Character {
  std::size_t length = 0;  // bytes of the sequence; 0 when text starts with no character
  char32_t code = 0;
};

// The character at the start of text.
Utf8Character DecodeUtf8(std::string_view text);

}  // namespace bellwort
