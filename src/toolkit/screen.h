// Screen primitives: text, boxes and recolouring written straight into the video memory,
// the shared attributes, the screen height, the two centring rules, and name matching.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/codecs/video_memory.h"
#include "platform/services/platform.h"

namespace bellwort {

namespace attr {
inline constexpr int kClear = 1;    // blanks that clear a screen; the fill of boxes
inline constexpr int kBright = 15;  // messages and typed input
inline constexpr int kFrame = 14;   // frames of every box
inline constexpr int kTitle = 78;   // titles and prompts set into frames
inline constexpr int kBody = 11;    // body text
}  // namespace attr

// Writes text from (row, column) of page onward; stops at a NUL; wraps onto the next row.
void PrintAt(VideoMemory& video, std::string_view text, int page, int row, int column,
             int attribute);

// Draws a framed box; fill is 0 to leave the inside alone, else the attribute of its blanks.
void DrawBox(VideoMemory& video, int fill, int style, int attribute, int page, int top, int left,
             int bottom, int right);

// The frame the screens stand in: double lines in the frame colour across all 80 columns of
// page 0, from row top to row bottom, the inside filled as DrawBox does.
void DrawFullWidthFrame(VideoMemory& video, int bottom, int top = 1, int fill = attr::kClear);

// Recolours count cells from (row, column) onward, keeping their characters.
void SetAttributes(VideoMemory& video, int page, int row, int column, int attribute, int count);

// Rows the display has (at least 25); the node monitor asks each time it starts.
int ScreenHeight(Platform& platform);

// Compares only the shorter length; "?" in the pattern matches anything; mode 0 folds a-z.
int MatchPrefix(int mode, std::string_view pattern, std::string_view subject);

// Column of a text of length n centred by (80 - n) integer-divided by 2.
int CentredColumn(std::size_t length);
// Column of a text centred by (80 - n) / 2 rounded to the nearest, halves to even.
int CentredColumnEven(std::size_t length);

// Stands first in a run of cells that shows only the end of a longer text (CP437 '«').
inline constexpr std::uint8_t kCutMark = 0xAE;

// A text for a run of width cells: the whole text when it fits, else the cut mark and the
// text's last width - 1 characters.
std::string EndWithin(std::string_view text, std::size_t width);

// PrintAt of a centred text (first rule) on page 0.
void PrintCentred(VideoMemory& video, std::string_view text, int row, int attribute);

}  // namespace bellwort
