// Code page 437, the PC's character set: the Unicode glyph that the screen shows for each
// byte, and the byte that a character typed on a Unicode terminal stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bellwort {

// The glyph of a byte as the PC drew it: 0x01-0x1F and 0x7F are pictures, never controls.
char32_t Cp437Glyph(std::uint8_t byte);
// The same glyph as UTF-8 (one to three bytes, always a printable character).
const std::string& Cp437GlyphUtf8(std::uint8_t byte);

// The byte of a typed character: printable ASCII as itself, the glyphs of 0x80-0xFF as their
// byte; the pictures of the control bytes are not taken, so typing never yields a control.
// Characters the code page lacks give nothing.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t c);

}  // namespace bellwort
