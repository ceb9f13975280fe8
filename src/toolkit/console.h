// The console operations screens use beside the primitives: clearing, the cursor, the text
// colour, line output with wrap and scroll, and typed line entry with echo and Backspace.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/platform.h"

namespace bellwort {

// Fills every row with blanks in the text colour and puts the cursor at row 1, column 1.
void ClearScreen(Platform& platform);
void Locate(Platform& platform, int row, int column);
// BASIC's COLOR foreground, background.
void SetTextColor(Platform& platform, int foreground, int background = 0);

// Writes text at the cursor in the text colour, wrapping at column 80 and scrolling at the
// bottom row; PrintLine then moves to the start of the next line.
void PrintText(Platform& platform, std::string_view text);
void PrintLine(Platform& platform, std::string_view text = {});

// Reads a typed line at the cursor with echo, ended by Enter: at most 255 characters,
// Backspace removes the last one, ESC all of them, TAB is kept (echoed as a blank), other
// control keys are refused with the bell.
// The echo runs on into the next rows at column 80; given a row end (a column), it stays in
// its row up to that column instead. Where the line outgrows the cells it may use, their
// last row shows its end behind the cut mark, so the echo never scrolls the screen.
// The cursor shows while typing and ends at the start of the next line (on the last row,
// at the start of that row).
std::string ReadLine(Platform& platform, int rowEnd = 0);

// One value from a typed line: leading blanks and tabs skipped; a value that starts with a
// double quote runs to the next quote or the end; any other runs to the first comma with
// trailing blanks removed. Empty when anything but blanks follows the value.
std::optional<std::string> ParseEntryValue(std::string_view line);

// The line entry of every program: reads lines until one holds a single value, showing
// "Redo from start" on the next line after each refused one and reading again below it.
// When no row is left below, the message starts the last row and the line is read again
// after it on that row: the screen never scrolls.
std::string EnterValue(Platform& platform, int rowEnd = 0);

}  // namespace bellwort
