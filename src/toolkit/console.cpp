/*
 * Runs a text console on the platform's video memory. Output goes cell by cell through
 * PutCharacter, which wraps after the last column and leaves scrolling to NewLine. The cursor and
 * the text attribute are kept in the video memory, so Locate and SetTextColor decide where and how
 * the next PrintText or ReadLine writes. EnterValue repeats ReadLine until ParseEntryValue accepts
 * the line.
 */
#include "toolkit/console.h"

#include <algorithm>

namespace bellwort {

namespace {

constexpr int kMaxLineLength = 255;

void ScrollUp(VideoMemory& video) {
  const int rows = video.rows();
  // Rows are copied from the top down, so each one is read before it is overwritten.
  for (int row = 1; row < rows; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      video.setCell(VideoMemory::offsetOf(row, column), video.at(row + 1, column));
    }
  }
  for (int column = 1; column <= VideoMemory::kColumns; ++column) {
    video.setCell(VideoMemory::offsetOf(rows, column), Cell{' ', video.textAttribute()});
  }
}

void NewLine(VideoMemory& video) {
  if (video.cursorRow() >= video.rows()) {
    ScrollUp(video);
    video.setCursor(video.rows(), 1);
  } else {
    video.setCursor(video.cursorRow() + 1, 1);
  }
}

void PutCharacter(VideoMemory& video, char c) {
  video.setCell(VideoMemory::offsetOf(video.cursorRow(), video.cursorColumn()),
                Cell{static_cast<std::uint8_t>(c), video.textAttribute()});
  // The cursor moves on as soon as column 80 is filled, so 80 characters printed from column 1
  // with PrintLine leave an empty row below them.
  if (video.cursorColumn() >= VideoMemory::kColumns) {
    NewLine(video);
  } else {
    video.setCursor(video.cursorRow(), video.cursorColumn() + 1);
  }
}

// Moves the cursor one cell back, onto the end of the previous row at column 1.
void StepBack(VideoMemory& video) {
  // At row 1, column 1 the cursor stays where it is.
  if (video.cursorColumn() > 1) {
    video.setCursor(video.cursorRow(), video.cursorColumn() - 1);
  } else if (video.cursorRow() > 1) {
    video.setCursor(video.cursorRow() - 1, VideoMemory::kColumns);
  }
}

}  // namespace

void ClearScreen(Platform& platform) {
  VideoMemory& video = platform.video();
  const std::size_t cells =
      static_cast<std::size_t>(platform.displayRows()) * VideoMemory::kColumns;
  for (std::size_t offset = 0; offset < cells; ++offset) {
    video.setCell(offset, Cell{' ', video.textAttribute()});
  }
  video.setCursor(1, 1);
}

void Locate(Platform& platform, int row, int column) {
  platform.video().setCursor(row, column);
}

void SetTextColor(Platform& platform, int foreground, int background) {
  // Bit 4 of the foreground becomes bit 7, the blink bit: foreground 31 on background 1 gives
  // 0x9F.
  platform.video().setTextAttribute(static_cast<std::uint8_t>(
      ((background & 0x0F) << 4) | (foreground & 0x0F) | (foreground & 0x10 ? 0x80 : 0)));
}

void PrintText(Platform& platform, std::string_view text) {
  VideoMemory& video = platform.video();
  for (char c : text) PutCharacter(video, c);
}

void PrintLine(Platform& platform, std::string_view text) {
  PrintText(platform, text);
  NewLine(platform.video());
}

std::string ReadLine(Platform& platform) {
  VideoMemory& video = platform.video();
  std::string line;
  video.showCursor(true);
  // Needs a line that is not empty, and relies on each character having been echoed as exactly one
  // cell. Stepping back also works after the echo has wrapped or scrolled, as the cursor moved
  // along with the text.
  auto eraseLast = [&] {
    line.pop_back();
    StepBack(video);
    video.setCell(VideoMemory::offsetOf(video.cursorRow(), video.cursorColumn()),
                  Cell{' ', video.textAttribute()});
  };
  for (;;) {
    const Key key = platform.waitKey();
    if (key == keys::Enter) break;
    if (key == keys::Backspace) {
      if (!line.empty()) eraseLast();
      continue;
    }
    if (key == keys::Escape) {  // the console's line editing: ESC takes back the whole line
      while (!line.empty()) eraseLast();
      continue;
    }
    if (key.isExtended()) continue;
    const bool tab = key == keys::Tab;
    // Enter, Backspace and ESC are handled above, so they still work when the line is full.
    if ((key.character < 32 && !tab) || static_cast<int>(line.size()) >= kMaxLineLength) {
      platform.bell();
      continue;
    }
    line.push_back(static_cast<char>(key.character));
    // A typed TAB is kept in the line and echoed as a blank, never as the control glyph.
    PutCharacter(video, tab ? ' ' : static_cast<char>(key.character));
  }
  video.showCursor(false);
  NewLine(video);
  return line;
}

std::optional<std::string> ParseEntryValue(std::string_view line) {
  std::size_t position = 0;
  while (position < line.size() && (line[position] == ' ' || line[position] == '\t')) ++position;
  std::string value;
  if (position < line.size() && line[position] == '"') {
    const std::size_t close = line.find('"', position + 1);
    // Without a closing quote the rest of the line is the value, with its commas and trailing
    // blanks.
    if (close == std::string_view::npos) return std::string(line.substr(position + 1));
    value = std::string(line.substr(position + 1, close - position - 1));
    position = close + 1;
  } else {
    // With no comma, find gives npos and min turns it into the end of the line.
    const std::size_t comma = std::min(line.find(',', position), line.size());
    value = std::string(line.substr(position, comma - position));
    while (!value.empty() && value.back() == ' ') value.pop_back();
    position = comma;
  }
  for (; position < line.size(); ++position) {
    // The comma that ended a plain value is still at position and is refused here: A,B gives no
    // value, while "A,B" in quotes gives A,B.
    if (line[position] != ' ') return std::nullopt;
  }
  return value;
}

std::string EnterValue(Platform& platform) {
  for (;;) {
    // Enter alone gives an empty string, which is a value and ends the loop; only nullopt asks
    // again.
    if (auto value = ParseEntryValue(ReadLine(platform))) return *value;
    PrintLine(platform, "Redo from start");
  }
}

}  // namespace bellwort
