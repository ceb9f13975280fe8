// A key as the PC keyboard delivers it: one character, or a zero byte followed by a scan code.
#pragma once

#include <cstdint>

namespace bellwort {

struct Key {
  std::uint8_t character = 0;  // 0 for an extended key
  std::uint8_t scan = 0;       // scan code of an extended key

  static constexpr Key Char(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key Extended(std::uint8_t code) { return Key{0, code}; }
  constexpr bool isExtended() const { return character == 0; }
  constexpr bool is(std::uint8_t c) const { return character == c && c != 0; }
  constexpr bool isScan(std::uint8_t code) const { return character == 0 && scan == code; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

namespace keys {
inline constexpr std::uint8_t kF1 = 59;       // F1..F10 are 59..68
inline constexpr std::uint8_t kShiftF1 = 84;  // 84..93
inline constexpr std::uint8_t kCtrlF1 = 94;   // 94..103
inline constexpr std::uint8_t kAltF1 = 104;   // 104..113
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;

inline constexpr Key Enter = Key::Char(13);
inline constexpr Key Escape = Key::Char(27);
inline constexpr Key Tab = Key::Char(9);
inline constexpr Key Backspace = Key::Char(8);
constexpr Key F(int n) {
  return Key::Extended(static_cast<std::uint8_t>(kF1 + n - 1));
}
constexpr Key ShiftF(int n) {
  return Key::Extended(static_cast<std::uint8_t>(kShiftF1 + n - 1));
}
constexpr Key CtrlF(int n) {
  return Key::Extended(static_cast<std::uint8_t>(kCtrlF1 + n - 1));
}
constexpr Key AltF(int n) {
  return Key::Extended(static_cast<std::uint8_t>(kAltF1 + n - 1));
}
inline constexpr Key Up = Key::Extended(kUp);
inline constexpr Key Down = Key::Extended(kDown);
inline constexpr Key PageUp = Key::Extended(kPageUp);
inline constexpr Key PageDown = Key::Extended(kPageDown);
inline constexpr Key Home = Key::Extended(kHome);
inline constexpr Key End = Key::Extended(kEnd);
}  // namespace keys

}  // namespace bellwort
