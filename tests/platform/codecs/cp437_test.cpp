// Code page 437 glyphs and the way back from typed Unicode.
#include "platform/codecs/cp437.h"

#include <gtest/gtest.h>

#include <vector>

namespace bellwort {
namespace {

TEST(Cp437, GlyphsOfTheControlBytesTheUpperHalfAndTheBlanks) {
  struct Case {
    std::uint8_t byte;
    const char* utf8;
  };
  // 0x00 and 0x20 both show as a plain space, but 0xFF shows as U+00A0, so it keeps a glyph of its
  // own to map back from.
  const std::vector<Case> cases = {
      {0x00, " "}, {0x01, "☺"}, {0x07, "•"}, {0x0A, "◙"},      {0x0D, "♪"}, {0x1B, "←"},
      {0x1F, "▼"}, {0x20, " "}, {0x41, "A"}, {0x7E, "~"},      {0x7F, "⌂"}, {0x80, "Ç"},
      {0x9E, "₧"}, {0xB0, "░"}, {0xBA, "║"}, {0xC9, "╔"},      {0xCD, "═"}, {0xDB, "█"},
      {0xE1, "ß"}, {0xE6, "µ"}, {0xFE, "■"}, {0xFF, "\u00a0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437GlyphUtf8(c.byte), c.utf8) << int{c.byte};
}

TEST(Cp437, EveryUpperHalfGlyphTypedGivesItsByteAndControlsNeverCome) {
  // The counter is an int because a std::uint8_t wraps from 0xFF to 0 and would never end the
  // loop.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const auto glyph = Cp437Glyph(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(Cp437FromUnicode(glyph), std::optional<std::uint8_t>(byte)) << byte;
  }
  for (int byte = 0x20; byte < 0x7F; ++byte) {
    EXPECT_EQ(Cp437FromUnicode(static_cast<char32_t>(byte)), std::optional<std::uint8_t>(byte));
  }
  // 0x9B as a code point is a C1 control and gives nothing, although the byte 0x9B has a glyph
  // that leads back to it. 0x2302, the glyph of 0x7F, is refused too.
  const std::vector<char32_t> notTaken = {0x00,   0x09,   0x1B,    0x7F,   0x85,    0x9B,
                                          0x263A, 0x2302, 0x1F600, 0xD800, 0x110000};
  for (char32_t c : notTaken)
    EXPECT_EQ(Cp437FromUnicode(c), std::nullopt) << static_cast<std::uint32_t>(c);
}

}  // namespace
}  // namespace bellwort
