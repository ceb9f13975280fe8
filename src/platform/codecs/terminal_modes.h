// The control sequences by which the program takes the terminal and gives it back, written
// once for the renderer and for the signal handler that restores the terminal in its place.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace bellwort::terminal_mode {

// The sequences joined into one NUL-ended text at compile time, so that a signal handler can
// write it without building anything.
template <std::size_t... n>
constexpr auto Join(const char (&... parts)[n]) {
  std::array<char, (n + ...) - sizeof...(n) + 1> joined{};
  std::size_t at = 0;
  for (const std::string_view part : {std::string_view(parts, n - 1)...}) {
    for (const char c : part) joined[at++] = c;
  }
  return joined;
}

inline constexpr char kCsi[] = "\x1b[";
inline constexpr char kBeginFrame[] = "\x1b[?2026h";  // synchronized output
inline constexpr char kEndFrame[] = "\x1b[?2026l";
inline constexpr char kHideCursor[] = "\x1b[?25l";
inline constexpr char kShowCursor[] = "\x1b[?25h";
inline constexpr char kResetColours[] = "\x1b[0m";
inline constexpr char kClearScreen[] = "\x1b[2J";
inline constexpr char kWrapOff[] = "\x1b[?7l";
inline constexpr char kWrapOn[] = "\x1b[?7h";
inline constexpr char kBracketedPasteOn[] = "\x1b[?2004h";
inline constexpr char kBracketedPasteOff[] = "\x1b[?2004l";

// Taken: no auto-wrap, no cursor, pasted text marked, plain colours.
inline constexpr auto kTake = Join(kWrapOff, kHideCursor, kBracketedPasteOn, kResetColours);
// Given back, after the cursor is put where the shell goes on: the terminal as a shell has it.
inline constexpr auto kGiveBack = Join(kResetColours, kShowCursor, kWrapOn, kBracketedPasteOff);

}  // namespace bellwort::terminal_mode
